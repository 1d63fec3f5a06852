/*
 * Reads the installation's identifier and print counter from one-line files, writes the counter
 * back and deletes leftover files. Both loaders take the trimmed first line and fall back to a
 * default when the file is absent or the line is unusable. The counter is written with the same
 * formatter that other code uses to show it.
 */
#include "state/InstallFiles.h"

#include "io/TextFile.h"

#include <charconv>

namespace quarnell {

// Files an earlier installation left in the profile folder; only this program
// ever used these names.
const std::array<std::string, 4> ObsoleteFiles = {"Quarnell.INI", "Quarnell.OPT", "Quarnell.CFG",
                                                  "QUARNELL.LNK"};

namespace {
constexpr std::size_t kMaxInstallationId = 15;

std::string firstLine(const std::string& path) {
    LineReader reader(path);
    std::string line;
    reader.next(line);
    return line;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t";
    std::size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone ends here, so the search from the end below always finds a character.
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
}  // namespace

std::string loadInstallationId(const std::string& baseFolder) {
    const std::string path = baseFolder + InstallationIdFile;
    if (!fileExists(path)) return "0000";
    std::string id = trimmed(firstLine(path));
    if (id.empty()) return "0000";
    // Cutting comes after trimming, so leading blanks do not use up the 15 characters.
    if (id.size() > kMaxInstallationId) id.resize(kMaxInstallationId);
    return id;
}

std::uint16_t loadPrintCount(const std::string& baseFolder) {
    const std::string path = baseFolder + PrintCountFile;
    if (!fileExists(path)) return 0;
    const std::string text = trimmed(firstLine(path));
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "0042" gives 42, while "12x" stops before the end and "-1"
    // fails because an unsigned parse takes no sign. A number too large for the type sets ec.
    if (ec != std::errc() || ptr != end || text.empty() || value > 9999) return 0;
    return static_cast<std::uint16_t>(value);
}

void savePrintCount(const std::string& baseFolder, std::uint16_t count) {
    SafeFileWriter writer(baseFolder + PrintCountFile);
    writer.writeLine(printCountText(count));
    writer.commit();
}

std::string printCountText(std::uint16_t count) {
    std::string text(4, '0');
    // Four digits hold no more than 9999, so 10000 becomes "0000". The loop fills from the right:
    // 42 puts down 2, 4, 0, 0.
    unsigned value = count % 10000u;
    for (std::size_t i = 4; i-- > 0; value /= 10) text[i] = static_cast<char>('0' + value % 10);
    return text;
}

void removeObsoleteFiles(const std::string& profileFolder) {
    for (const std::string& name : ObsoleteFiles) removeFileIfExists(profileFolder + name);
}

}  // namespace quarnell
