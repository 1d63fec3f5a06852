/*
 * Brings the split reports up to date, then has the caller rebuild its index.
 */
#include "app/DayLoad.h"

#include "data/Split.h"
#include "io/ProgramFiles.h"

namespace quarnell {

void loadDayReports(AppState& state, ScheduleLoad schedule, const std::function<void()>& rebuildIndex) {
    if (schedule == ScheduleLoad::Always || state.scheduleLines.empty())
        loadSchedule(state.path(ScheduleFile), state.scheduleLines);
    splitReports(state.baseFolder, state.reportNames);
    // Set before rebuildIndex runs, so the callback already sees the flag.
    state.perfLinesChanged = true;
    rebuildIndex();
}

}  // namespace quarnell
