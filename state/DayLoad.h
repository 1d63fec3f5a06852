#pragma once
// Loading the day's reports into the program-wide state.
#include "data/ListEntry.h"
#include "data/Split.h"
#include "state/AppState.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quarnell {

// What a day load does with a schedule list already in memory.
enum class ScheduleLoad {
    Always,       // the schedule file is read every time (the start)
    WhenNoneYet,  // a schedule read before stays (an archive load: the file may
                  // hold just the tracks of the last schedule print)
};

// Told how far a day load has come: the split's reports, then the start of the
// index build over that many reports.
struct DayLoadProgress {
    ReportProgress split;
    std::function<void(std::size_t reports)> indexing;
};

// Loads the day's reports from state.baseFolder + DayTextFile: reads the
// schedule list from ScheduleFile (as `schedule` says), splits the day text
// into report files (both taken from decodeDay when it has just done them:
// textSplitAtDecode), marks the E reports for trimming (perfLinesChanged) and
// builds the report index. Returns the report list of the day: the index with
// the default check marks. The split writes the E reports the index selects
// already trimmed for state.settings, so the index build right after it does
// not trim them again. The day's scratches of state.raceDate are applied to
// the reports written anew (reapplyScratches). Throws FileError; a schedule that cannot be read stops
// the load before the split, and nothing after a failing step runs.
std::vector<ListEntry> loadDayReports(AppState& state, ScheduleLoad schedule,
                                      const DayLoadProgress& progress = {});

// buildIndex over the last split with the settings; trims the selected E
// reports when perfLinesChanged, and then applies the day's scratches of
// state.raceDate to the reports again (reapplyScratches), as the day load does
// after its split. progress hears of each trimmed report.
std::vector<std::string> indexDay(AppState& state, const ReportProgress& progress = {});

}  // namespace quarnell
