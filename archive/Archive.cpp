#include "archive/Archive.h"

#include "io/LineCopy.h"
#include "io/TextFile.h"

namespace quarnell {

namespace {
constexpr size_t kMaxNameLength = 12;
constexpr size_t kMaxExtensionLength = 3;
constexpr std::string_view kRefusedCharacters = "\"*+,/:;<=>?\\|";
}  // namespace

bool validArchiveName(std::string_view name) {
    // An empty name would name the archive folder itself.
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (const char ch : name) {
        if (static_cast<unsigned char>(ch) <= 32) return false;
        if (kRefusedCharacters.find(ch) != std::string_view::npos) return false;
    }
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) return true;
    if (dot == 0 || name.find('.', dot + 1) != std::string_view::npos) return false;
    return name.size() - dot - 1 <= kMaxExtensionLength;
}

void writeArchive(const std::string& path, const std::string& baseFolder,
                  const std::vector<ListEntry>& entries) {
    SafeFileWriter out(path);
    for (const ListEntry& entry : entries) {
        if (!entry.checked || entry.text.empty()) continue;
        const std::string report = baseFolder + entry.text;
        if (fileExists(report)) copyLines(report, out);
    }
    out.commit();
}

void readArchive(const std::string& archivePath, const std::string& txtPath) {
    SafeFileWriter out(txtPath);
    copyLines(archivePath, out);
    out.commit();
}

std::optional<std::string> askArchiveName(Prompter& prompter, const std::string& caption,
                                          const std::string& prompt) {
    for (;;) {
        std::optional<std::string> answer = prompter.askText(caption, prompt);
        if (!answer || answer->empty()) return std::nullopt;
        if (validArchiveName(*answer)) return answer;
    }
}

}  // namespace quarnell
