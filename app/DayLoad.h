#pragma once
// Loading the day's reports into the program-wide state.
#include "app/AppState.h"
#include "data/Split.h"

namespace quarnell {

// loadSchedule(base + "SimoDump.LST") then splitReports, which writes the E
// reports the index selects already trimmed for state.settings; sets
// perfLinesChanged and eReportsTrimmedAtSplit.
void splitDay(AppState& state, const ReportProgress& progress = {});

// buildIndex over the last split with the settings; trims the selected E
// reports when perfLinesChanged, unless splitDay has just trimmed them.
std::vector<std::string> indexDay(AppState& state);

}  // namespace quarnell
