#pragma once
// Loading the day's reports into the program-wide state.
#include "state/AppState.h"
#include "data/Split.h"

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

// Loads the day's reports from state.baseFolder + DayTextFile: reads the
// schedule list from ScheduleFile (as `schedule` says), splits the day text
// into report files, marks the E reports for trimming (perfLinesChanged), then
// calls rebuildIndex, which builds the report index and fills the report list.
// The split writes the E reports the index selects already trimmed for
// state.settings (eReportsTrimmedAtSplit), so indexDay need not trim them
// again. progress hears of the split's reports. Throws FileError; a schedule
// that cannot be read stops the load before the split, and nothing after a
// failing step runs.
void loadDayReports(AppState& state, ScheduleLoad schedule, const std::function<void()>& rebuildIndex,
                    const ReportProgress& progress = {});

// buildIndex over the last split with the settings; trims the selected E
// reports when perfLinesChanged, unless the day load has just trimmed them.
std::vector<std::string> indexDay(AppState& state);

}  // namespace quarnell
