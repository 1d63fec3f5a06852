#pragma once
// The track catalogue and the report index: which split reports the report
// list offers, in which arrangement (blocks of 15), with which check marks.
#include "data/ListEntry.h"
#include "settings/Settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

// 32 rows; rows 1 to 25 (indexes 0 to 24) are "(" letter ") " and the group's
// track codes, padded with spaces to 24 characters; the rest are empty.
extern const std::array<std::string, 32> TrackCatalogue;

// True when the tag's track code (characters 4 to 6) occurs in a catalogue row
// whose group letter occurs in trackLetters.
bool trackSelected(const std::string& tag, const std::string& trackLetters);

// Builds the display list (tags and empty filler entries) from the reports of
// the last split: selection by settings.reportKinds and settings.trackLetters,
// then the B and E sections and the A section with its X partners, in blocks of
// 15. When perfLinesChanged, every selected E report is trimmed to
// settings.maxPerfLines first. The lists grow as needed: no report is dropped.
// Throws FileError (a missing twin of an E report to trim).
std::vector<std::string> buildIndex(const std::string& baseFolder,
                                    const std::vector<std::string>& reportNames, const Settings& settings,
                                    bool perfLinesChanged);

// Rewrites baseFolder + tag from its twin keeping at most limit (clamped to
// 1..14) performance lines per horse block. Lines are written whole. Throws
// FileError.
void trimEReport(const std::string& baseFolder, const std::string& tag, int limit);

// True for the reports a build with perfLinesChanged trims: kind "E", selected
// by settings.reportKinds and settings.trackLetters.
bool trimmedByIndex(const std::string& tag, const Settings& settings);

// The line rule of the E report trim, one line after the other: keep() says
// whether a line of the untouched report stays in the trimmed one. Only the
// first 127 bytes of a line are examined; a kept line is written whole.
class PerfLineTrim {
public:
    explicit PerfLineTrim(int limit);  // limit clamped to 1..14
    bool keep(std::string_view line);

private:
    int limit_;
    bool inBlock_ = false;
    int count_ = 0;
};

// One unchecked list entry per display entry.
std::vector<ListEntry> entriesFrom(const std::vector<std::string>& displayList);

// Every non-empty entry checked except those beginning with "X".
void applyDefaultChecks(std::vector<ListEntry>& entries);

// Index of the first non-empty entry; -1 when none.
int firstNonEmpty(const std::vector<ListEntry>& entries);

// After the options dialog: check marks carried over by name (the last equal old
// entry wins), returns the new selection (the last entry equal to selectedText,
// else defaultSelection).
int carryOverByName(std::vector<ListEntry>& fresh, const std::vector<ListEntry>& old,
                    const std::string& selectedText, int defaultSelection);

}  // namespace quarnell
