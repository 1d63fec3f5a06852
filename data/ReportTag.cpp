/*
 * Finds the tag that begins a report in a line of text and derives the report's file names from
 * it. reportTag chains the steps: the line must be a marker line, hold a tag after its first "@",
 * and that tag must pass usableTag. twinName relies on that last check, since a tag free of "~"
 * cannot equal any twin's name.
 */
#include "data/ReportTag.h"

#include "io/ProgramFiles.h"

#include <algorithm>
#include <cstring>

namespace quarnell {

namespace {
// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equalNoCase(text.substr(text.size() - suffix.size()), suffix);
}
}  // namespace

bool isMarkerLine(std::string_view line) {
    // Two memchr scans: far faster than a per-byte set lookup on long lines.
    return !line.empty() && (std::memchr(line.data(), '\f', line.size()) != nullptr ||
                             std::memchr(line.data(), 2, line.size()) != nullptr);
}

std::optional<std::string> rawTag(std::string_view line) {
    const std::size_t at = line.find('@');
    if (at == std::string_view::npos) return std::nullopt;
    // Without the unsigned cast, bytes from 128 up would be negative where char is signed and
    // would end the tag.
    std::size_t end = at + 1;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) ++end;
    // An "@" followed directly by a blank gives no tag, even if another "@" comes later.
    if (end == at + 1) return std::nullopt;
    return std::string(line.substr(at + 1, end - at - 1));
}

bool usableTag(std::string_view tag) {
    if (tag.empty() || tag.size() > MaxTagLength) return false;
    // The explicit length 4 keeps the NUL byte in the set.
    if (tag.find_first_of(std::string_view("/\\~\0", 4)) != std::string_view::npos) return false;
    if (tag.find_first_not_of('.') == std::string_view::npos) return false;
    if (endsWithNoCase(tag, ".part")) return false;
    return std::none_of(BaseFolderNames.begin(), BaseFolderNames.end(),
                        [tag](std::string_view own) { return equalNoCase(tag, own); });
}

std::optional<std::string> reportTag(std::string_view line) {
    if (!isMarkerLine(line)) return std::nullopt;
    std::optional<std::string> tag = rawTag(line);
    if (!tag || !usableTag(*tag)) return std::nullopt;
    return tag;
}

std::string twinName(const std::string& tag) {
    std::string twin = tag;
    // The min covers one-character tags: "A" becomes "A~".
    twin.insert(std::min<std::size_t>(2, twin.size()), 1, '~');
    return twin;
}

}  // namespace quarnell
