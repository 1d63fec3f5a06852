#include "app/DayLoad.h"

#include "data/ReportIndex.h"
#include "data/Split.h"

namespace quarnell {

void splitDay(AppState& state, const ReportProgress& progress) {
    state.eReportsTrimmedAtSplit = false;
    loadSchedule(state.path("SimoDump.LST"), state.scheduleLines);
    splitReports(state.baseFolder, state.reportNames, &state.settings, progress);
    state.perfLinesChanged = true;
    state.eReportsTrimmedAtSplit = true;
}

std::vector<std::string> indexDay(AppState& state) {
    const bool trim = state.perfLinesChanged && !state.eReportsTrimmedAtSplit;
    state.eReportsTrimmedAtSplit = false;  // later builds may follow other settings or edits
    return buildIndex(state.baseFolder, state.reportNames, state.settings, trim);
}

}  // namespace quarnell
