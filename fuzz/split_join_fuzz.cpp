// The split of the day text into report files and the join back. Input: the
// bytes of "Quarnell.TXT".
//
// Checked: each report file and its twin hold the lines from the report's
// tagged marker line up to the next one, CR LF each (the last section of a
// repeated tag); split -> join -> split gives the same report files with the
// same bytes, and the same names (a repeated tag once, where it first came); the
// join leaves nothing but the day text; a second round writes the same day
// text as the first (the join is stable); every file the split made is named
// in the report names; every refusal names a file of the folder.
#include "data/ReportTag.h"
#include "data/Split.h"
#include "fuzz/FuzzSupport.h"
#include "io/FileError.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace quarnell;
using namespace quarnell::fuzz;

namespace {

const std::string kDayText = "Quarnell.TXT";

// Every file of the folder but the day text, with its bytes.
std::map<std::string, std::string> reportFiles(const FuzzFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.entries())
        if (name != kDayText) files[name] = folder.read(name);
    return files;
}

std::vector<std::string> firstOccurrences(const std::vector<std::string>& names) {
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const std::string& name : names)
        if (seen.insert(name).second) unique.push_back(name);
    return unique;
}

// One split and join; false when the core refused the text with a FileError.
bool splitOnce(const FuzzFolder& folder, std::vector<std::string>& names,
               std::map<std::string, std::string>& files) {
    try {
        splitReports(folder.path(), names);
    } catch (const FileError& error) {
        check(error.path().rfind(folder.path(), 0) == 0, "a split error names a file of the folder");
        return false;
    }
    files = reportFiles(folder);
    std::set<std::string> expected;
    for (const std::string& tag : names) {
        check(usableTag(tag), "the split names only usable tags", tag);
        expected.insert(tag);
        expected.insert(twinName(tag));
    }
    for (const auto& [name, bytes] : files)
        check(expected.count(name) == 1, "every file the split made is a named report or twin", name);
    check(files.size() == expected.size(), "every named report has its file and its twin");
    return true;
}

void join(const FuzzFolder& folder, std::vector<std::string>& names) {
    joinReports(folder.path(), names);
    check(names.empty(), "the join clears the report names");
    const std::vector<std::string> left = folder.entries();
    check(left.size() == 1 && left[0] == kDayText, "the join leaves only the day text");
}

// The report files a split must make of `text`, by the line rules alone.
std::map<std::string, std::string> expectedFiles(std::string_view text) {
    std::map<std::string, std::string> sections;
    std::string* current = nullptr;
    for (const std::string& line : textLines(text)) {
        if (const std::optional<std::string> tag = reportTag(line)) {
            current = &sections[*tag];
            current->clear();
        }
        if (current != nullptr) *current += line + "\r\n";
    }
    std::map<std::string, std::string> files;
    for (const auto& [tag, bytes] : sections) files[tag] = files[twinName(tag)] = bytes;
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    folder.write(kDayText, std::string_view(reinterpret_cast<const char*>(data), size));

    std::vector<std::string> names1;
    std::map<std::string, std::string> files1;
    if (!splitOnce(folder, names1, files1)) return 0;
    check(files1 == expectedFiles(std::string_view(reinterpret_cast<const char*>(data), size)),
          "each report file holds its section of the day text");
    if (names1.empty()) return 0;  // nothing to join: the text stays as it is
    const std::vector<std::string> order1 = firstOccurrences(names1);
    join(folder, names1);
    const std::string joined1 = folder.read(kDayText);

    std::vector<std::string> names2;
    std::map<std::string, std::string> files2;
    check(splitOnce(folder, names2, files2), "a joined text splits again");
    check(files2 == files1, "split -> join -> split gives the same files");
    check(names2 == order1, "the second split names each report once, where it first came");
    join(folder, names2);
    check(folder.read(kDayText) == joined1, "a second join writes the same day text");
    return 0;
}
