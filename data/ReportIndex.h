#pragma once
// The report index: which split reports the report list offers, in which
// arrangement (blocks of 15), with which check marks.
#include "data/ListEntry.h"
#include "data/Split.h"
#include "settings/Settings.h"

#include <string>
#include <vector>

namespace quarnell {

// Builds the display list (tags and empty filler entries) from the reports of
// the last split: selection by settings.reportKinds and settings.trackLetters,
// then the B and E sections and the A section with its X partners, in blocks of
// 15. When perfLinesChanged, every selected E report is trimmed to
// settings.maxPerfLines first; progress hears of each trimmed report (done,
// all to trim). The lists grow as needed: no report is dropped. Throws
// FileError (a missing twin of an E report to trim).
std::vector<std::string> buildIndex(const std::string& baseFolder,
                                    const std::vector<std::string>& reportNames, const Settings& settings,
                                    bool perfLinesChanged, const ReportProgress& progress = {});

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
