#include "state/DayLoad.h"

#include "data/ReportIndex.h"
#include "data/Split.h"
#include "io/ProgramFiles.h"
#include "scratch/DayScratch.h"

namespace quarnell {

void loadDayReports(AppState& state, ScheduleLoad schedule, const std::function<void()>& rebuildIndex,
                    const ReportProgress& progress) {
    state.eReportsTrimmedAtSplit = false;
    if (schedule == ScheduleLoad::Always || state.scheduleLines.empty())
        loadSchedule(state.path(ScheduleFile), state.scheduleLines);
    splitReports(state.baseFolder, state.reportNames, &state.settings, progress);
    state.perfLinesChanged = true;
    state.eReportsTrimmedAtSplit = true;
    rebuildIndex();
}

std::vector<std::string> indexDay(AppState& state) {
    const bool trim = state.perfLinesChanged && !state.eReportsTrimmedAtSplit;
    const bool split = state.eReportsTrimmedAtSplit;
    state.eReportsTrimmedAtSplit = false;  // later builds may follow other settings or edits
    std::vector<std::string> display = buildIndex(state.baseFolder, state.reportNames, state.settings, trim);
    // Reports written anew (split, or performance reports cut again from their
    // twins) get the day's scratches back.
    if (trim || split) reapplyScratches(state.baseFolder, state.raceDate);
    return display;
}

}  // namespace quarnell
