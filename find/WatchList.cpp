/*
 * Keeps a list of names without blanks at the ends or repeats, and stores it one name a line.
 * Lines read from the file go through addWatchName just as a typed name does, so both obey the
 * same rules.
 */
#include "find/WatchList.h"

#include "find/TextMatch.h"
#include "io/TextFile.h"

#include <algorithm>

namespace quarnell {

std::string cleanWatchName(std::string_view typed) {
    std::string name;
    for (const char c : typed)
        if (static_cast<unsigned char>(c) >= 32 || c == '\t') name += c == '\t' ? ' ' : c;
    // Tabs have become spaces by now, so trimming spaces is enough.
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool addWatchName(std::vector<std::string>& names, std::string_view typed) {
    const std::string name = cleanWatchName(typed);
    if (name.empty()) return false;
    // Only the comparison is folded: the list keeps the first spelling, so "GOLD" is refused after
    // "Gold".
    const std::string key = foldedCp437(name);
    if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return foldedCp437(n) == key; }))
        return false;
    names.push_back(name);
    return true;
}

std::vector<std::string> readWatchList(const std::string& path) {
    std::vector<std::string> names;
    if (!fileExists(path)) return names;
    for (const std::string& line : readAllLines(path)) addWatchName(names, line);
    return names;
}

void writeWatchList(const std::string& path, const std::vector<std::string>& names) {
    SafeFileWriter writer(path);
    for (const std::string& name : names) writer.writeLine(name);
    writer.commit();
}

}  // namespace quarnell
