#pragma once
// Scratching a horse once for the whole day: the entry lines that carry it in
// the odds tables of the reports, and their removal with the odds tables that
// lost an entry rescaled. The tables, their entry lines and the arithmetic are
// the scratch editor's own (odds/RescaleOdds); every table that loses nothing
// and every line outside the tables stay byte for byte.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

// A horse's name as typed: blanks at both ends removed, control bytes left out.
std::string scratchName(std::string_view typed);

// True when the entry line holds the name as a whole word (no letter or digit
// right before or after it; letter case ignored) outside its two odds fields.
bool entryHoldsName(std::string_view entryLine, std::string_view name);

// The entry line with its two odds fields blanked: what identifies an entry
// before and after its odds were rescaled.
std::string entryKey(std::string_view entryLine);

// A name to offer for the line under the viewer's cursor: in an entry line the
// first run of words (letters, digits, "'", "." and "-", joined by single
// blanks) after the program number; in any other line its first such run.
// "" when the line holds none.
std::string nameInLine(std::string_view line);

// One entry line of a report's odds table that holds the name.
struct ScratchCandidate {
    std::string tag;
    std::size_t line = 0;    // 1-based line number of the entry line
    std::size_t header = 0;  // 1-based line number of its table's header line
    std::string text;        // the entry line
    // More than one line of the same table holds the name: which is meant is
    // the user's choice (nothing of that table is chosen for them).
    bool sharedTable = false;
};

// The candidates of one report's lines, in line order.
std::vector<ScratchCandidate> findCandidates(const std::string& tag, const std::vector<std::string>& lines,
                                             std::string_view name);

// One odds table that lost entries: the sums of the implied chances of both
// columns before (all its entries) and after (the entries left, rescaled).
struct TableChange {
    std::string tag;
    std::size_t header = 0;  // 1-based line number of the header line
    std::size_t removed = 0;
    double before[2] = {0, 0};
    double after[2] = {0, 0};
};

// Removes from lines every entry line of an odds table for which remove(index,
// line) holds (index 0-based), and rescales the entries left in each table
// that lost one. Marked lines ("!") stay as they are. Returns the tables changed.
std::vector<TableChange> removeEntries(std::vector<std::string>& lines, const std::string& tag,
                                       const std::function<bool(std::size_t, const std::string&)>& remove);

}  // namespace quarnell
