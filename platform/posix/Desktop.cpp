// The desktop launcher over freedesktop: a .desktop file in the user's XDG
// desktop folder.
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace quarnell::platform {

namespace {
// The bytes of a small file, "" when it cannot be read.
std::string smallFile(const std::string& path) {
    File file;
    if (!openForReading(path, file).ok()) return {};
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while (file.read(buffer, sizeof buffer, got).ok() && got > 0) bytes.append(buffer, got);
    return bytes;
}

// The quoted value of a user-dirs.dirs line, backslash escapes resolved; false
// when the line does not have that shape.
bool quotedValue(const std::string& line, std::size_t from, std::string& value) {
    if (from >= line.size() || line[from] != '"') return false;
    value.clear();
    for (std::size_t i = from + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            value += line[++i];
        } else if (c == '"') {
            return true;
        } else {
            value += c;
        }
    }
    return false;
}

// Escapes of a desktop entry string value.
std::string escapeString(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// One argument of an Exec key: always in double quotes, with the characters
// that keep a special meaning inside them escaped, and "%" doubled (field codes).
std::string quoteExecArgument(const std::string& arg) {
    std::string quoted = "\"";
    for (const char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return escapeString(quoted);
}
}  // namespace

std::string desktopFolder(const std::string& home) {
    const std::string homeDir = withoutTrailingSeparators(home);
    std::string folder = homeDir + "/Desktop";
    const std::string key = "XDG_DESKTOP_DIR=";
    const std::string dirs = smallFile(homeDir + "/.config/user-dirs.dirs");
    std::size_t start = 0;
    while (start < dirs.size()) {
        std::size_t end = dirs.find('\n', start);
        if (end == std::string::npos) end = dirs.size();
        std::string raw = dirs.substr(start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw.compare(first, key.size(), key) != 0) continue;
        std::string value;
        if (!quotedValue(raw, first + key.size(), value)) continue;
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            folder = homeDir + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            folder = value;
        }
    }
    return withoutTrailingSeparators(folder) + "/";
}

std::string shortcutFileName(const std::string& name) {
    return name + ".desktop";
}

std::string shortcutBytes(const std::string& target, const std::string& name, std::string& reason) {
    reason.clear();
    std::string text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += "Name=" + escapeString(name) + "\n";
    text += "Comment=Daily handicapping reports\n";
    text += "Exec=" + quoteExecArgument(target) + "\n";
    text += "Path=" + escapeString(folderOf(target)) + "\n";
    text += "Terminal=false\n";
    text += "Categories=Utility;\n";
    return text;
}

// Desktops start only launchers marked executable: the file is made so,
// rather than changed afterwards through whatever then stands at its name.
unsigned shortcutMode() {
    return 0755;
}

}  // namespace quarnell::platform
