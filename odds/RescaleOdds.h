#pragma once
// Rescaling of the odds tables of one report after scratches.
//
// An odds table is a header line (exactly 80 characters, characters 70-78 the
// box-drawing bytes C4 C4 C2 C4 C4 C4 C4 C2 C4) followed by its entry lines
// (exactly 80 characters, "." at characters 72 and 77, two odds values "to one"
// in characters 70-73 and 75-78). Inside a table every line holding "!" is a
// scratched entry and is dropped; the table ends at the first other line that is
// not an entry line with two usable values. The values of the remaining entries
// are rescaled so that their implied chances 1/(x+1) add up to 1 in each column.
// Lines outside the tables are copied unchanged.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

// Rewrites the report at reportPath through the work file workPath, which is
// then renamed over the report (the report stays as it was if anything fails on
// the way). Throws FileError naming the report (or the file it could not read).
void rescaleOdds(const std::string& reportPath, const std::string& workPath);

// The pieces of the rule, for tests and for the editor.
bool isOddsHeaderLine(std::string_view line);
bool isOddsEntryLine(std::string_view line);
// Reads a 4-character odds field ("  .5", " 1.0", "12.5"); nullopt when it does
// not read as a number that gives a finite positive chance (x > -1).
std::optional<double> parseOddsField(std::string_view field);
// Formats a rescaled value into its 4-character field: one decimal, ties rounded
// up, right-aligned in 4; " 0.5" becomes "  .5". Values above 99.9 are written
// as "99.9", so the field keeps its point and the line stays an entry line.
std::string formatOddsField(double value);

// The two odds values of an entry line whose fields both read as usable odds;
// nullopt for any other line (such a line ends a table).
struct OddsValues {
    double first = 0;
    double second = 0;
};
std::optional<OddsValues> readOddsEntry(std::string_view line);

// What a line is to the rescaling, read one line after the other in report
// order. Outside a table: Plain, or Header (a table starts after it). Inside a
// table: Marked (holds "!", dropped), Entry (an entry line with usable odds),
// or Closing (any other line: the table ends before it, and the line itself is
// not taken for a header).
enum class OddsLine { Plain, Header, Marked, Entry, Closing };

class OddsTableWalk {
public:
    OddsLine next(std::string_view line);
    bool inTable() const { return inTable_; }

private:
    bool inTable_ = false;
};

// Rescales the entry lines of one table in place, both columns, so that their
// implied chances 1/(x+1) add up to 1 (the sums taken over these entries);
// every line must be an Entry of the walk.
void rescaleTableEntries(std::vector<std::string>& entries);

// The sum of the implied chances of one column (0: characters 70-73, 1:
// characters 75-78) over entry lines that read as Entry.
double impliedChanceSum(const std::vector<std::string>& entries, int column);

}  // namespace quarnell
