#pragma once
// Loading the day's reports into the program-wide state.
#include "app/AppState.h"

namespace quarnell {

// loadSchedule(base + "SimoDump.LST") then splitReports; sets perfLinesChanged.
void splitDay(AppState& state);

}  // namespace quarnell
