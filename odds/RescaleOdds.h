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

}  // namespace quarnell
