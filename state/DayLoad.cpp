#include "state/DayLoad.h"

#include "data/ReportIndex.h"
#include "data/Split.h"
#include "io/ProgramFiles.h"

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
    state.eReportsTrimmedAtSplit = false;  // later builds may follow other settings or edits
    return buildIndex(state.baseFolder, state.reportNames, state.settings, trim);
}

}  // namespace quarnell
