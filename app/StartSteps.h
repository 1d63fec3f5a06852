#pragma once
// The steps of the start-up chain that need no window, shared by the main
// window's start and the command line's --print. Each throws FileError.
#include "state/AppState.h"

#include <functional>
#include <string>
#include <vector>

namespace quarnell {

// Reads Exec/Quarnell.OPT, or writes the defaults there at the first start.
void loadOrWriteSettings(AppState& state);

// printMode, legalPaper and duplexPrinting from the saved PrintFlags.
void derivePrintState(AppState& state);

// What decoding the day file gave: whether today's day text was written, and
// what the user must be told of the day file ("" when nothing).
struct DayDecoding {
    bool decoded = false;
    std::string notice;
};

// Decodes the day file in Data/ (any letter case) into the day text, when
// there is one; state.raceDate is set, and raceDateKnown runs, before the
// text is written. Told in the notice, with the day text of before kept: a
// name at which no file stands (a folder, a named pipe, a device, a link
// loop), a file that holds only its header. Told, with what is there decoded:
// a header that counts more or fewer blocks than the file holds.
DayDecoding decodeDay(AppState& state, const std::function<void()>& raceDateKnown = {});

// The installation's identification and the print count. One that cannot be
// read gives the default (0000) and returns the message that says so; ""
// when it was read.
std::string loadInstallationIdOrDefault(AppState& state);
std::string loadPrintCountOrDefault(AppState& state);

// The report list the index build gives for the state: the index of the
// reports (trimming the E reports when perfLinesChanged) with the default
// check marks.
std::vector<ListEntry> buildReportList(AppState& state);

}  // namespace quarnell
