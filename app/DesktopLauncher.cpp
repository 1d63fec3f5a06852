#include "app/DesktopLauncher.h"

#include "io/FileError.h"
#include "io/TextFile.h"

#include <sys/stat.h>

namespace quarnell {

namespace {
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The quoted value of a user-dirs.dirs line, backslash escapes resolved;
// nullopt-like empty result when the line does not have that shape.
bool quotedValue(const std::string& line, std::size_t from, std::string& value) {
    if (from >= line.size() || line[from] != '"') return false;
    value.clear();
    for (std::size_t i = from + 1; i < line.size(); ++i) {
        char c = line[i];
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
    for (char c : text) {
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
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return escapeString(quoted);
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

std::string desktopFolder(const std::string& home) {
    const std::string homeDir = withoutTrailingSlashes(home);
    std::string folder = homeDir + "/Desktop";
    const std::string dirsFile = homeDir + "/.config/user-dirs.dirs";
    if (fileExists(dirsFile)) {
        try {
            const std::string key = "XDG_DESKTOP_DIR=";
            for (const std::string& raw : readAllLines(dirsFile)) {
                std::size_t start = raw.find_first_not_of(" \t");
                if (start == std::string::npos || raw.compare(start, key.size(), key) != 0) continue;
                std::string value;
                if (!quotedValue(raw, start + key.size(), value)) continue;
                if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
                    folder = homeDir + value.substr(5);
                } else if (!value.empty() && value[0] == '/') {
                    folder = value;
                }
            }
        } catch (const FileError&) {
            // An unreadable user-dirs file leaves the default desktop folder.
        }
    }
    return withoutTrailingSlashes(folder) + "/";
}

std::string launcherText(const std::string& target, const std::string& name) {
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

std::string writeDesktopLauncher(const std::string& home, const std::string& target,
                                 const std::string& name) {
    const std::string folder = desktopFolder(home);
    if (!isFolder(folder)) return "";
    const std::string path = folder + name + ".desktop";
    // Desktops start only launchers marked executable: the file is made so,
    // rather than changed afterwards through whatever then stands at its name.
    SafeFileWriter writer(path, Durability::Rebuildable, 0755);
    writer.writeRaw(launcherText(target, name));
    writer.commit();
    return path;
}

}  // namespace quarnell
