#pragma once
// The steps of the start-up chain that need no window, shared by the main
// window's start and the command line's --print. Each throws FileError.
#include "data/Split.h"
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
// text is written. The schedule list is read first and the text split into
// its report files as it is decoded (textSplitAtDecode; progress hears of the
// reports), so the day load that follows does not read the text again; when
// the schedule cannot be read, the text is only decoded and the day load
// meets that error itself. Told in the notice, with the day text of before
// kept and nothing decoded: a name at which no file stands (a folder, a FIFO,
// a device, a link loop), a file that holds only its header. Told, with what
// is there decoded: a header that counts more or fewer blocks than the file
// holds (a cut download among them).
DayDecoding decodeDay(AppState& state, const std::function<void()>& raceDateKnown = {},
                      const ReportProgress& progress = {});

// The installation's identification and the print count. One that cannot be
// read gives the default (0000) and returns the message that says so; ""
// when it was read.
std::string loadInstallationIdOrDefault(AppState& state);
std::string loadPrintCountOrDefault(AppState& state);

// What the user is told of a settings file that could not be read (error:
// the file error's text): the start goes on with the default settings and
// leaves the file as it is.
std::string unreadSettingsText(const std::string& error, const std::string& path);

// Where the day file goes, for a start that found none in dataFolder.
std::string noDayFileText(const std::string& dataFolder);

// The report list the index build gives for the state: the index of the
// reports (trimming the E reports when perfLinesChanged) with the default
// check marks.
std::vector<ListEntry> buildReportList(AppState& state);

}  // namespace quarnell
