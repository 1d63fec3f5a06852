#pragma once
// The find over the whole day: one search through the report files of the
// list, checked or not, for one or more texts (case ignored through the code
// page 437 letters, TextMatch). Each report file is read once, whole, and the
// lines it holds are counted by the program's line rules (a line ends at LF,
// CRs are not part of the text, the byte 26 ends the text).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quarnell {

// One line of one report that holds a needle.
struct DayHit {
    std::string tag;         // the report (its file name in the base folder)
    std::size_t line = 0;    // 1-based line number in the report
    std::size_t column = 0;  // 0-based byte column of the first match in the line
    std::size_t length = 0;  // bytes matched there
    std::size_t needle = 0;  // which needle matched there (index into needles)
    std::string text;        // the line's bytes, without its end
};

// Told after each report: reports done, reports in all. Returning false stops
// the search (the hits found so far are kept).
using FindProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct DayFindResult {
    std::vector<DayHit> hits;  // in the order of tags, then of lines
    bool cancelled = false;
};

// The distinct report tags of a list, in list order (empty entries left out).
std::vector<std::string> reportsOfList(const std::vector<std::string>& entryTexts);

// Searches baseFolder + tag for every tag, in order. A line holding several
// needles (or one needle twice) is one hit, at its first match. A report file
// that no longer exists is skipped. firstHitOnly: at most one hit per report
// (enough to tell which reports hold a needle). Throws FileError for a report
// that cannot be read.
DayFindResult findInDay(const std::string& baseFolder, const std::vector<std::string>& tags,
                        const std::vector<std::string>& needles, const FindProgress& progress = {},
                        bool firstHitOnly = false);

}  // namespace quarnell
