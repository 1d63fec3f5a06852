#include "app/DayLoad.h"

#include "data/Split.h"

namespace quarnell {

void splitDay(AppState& state) {
    loadSchedule(state.path("SimoDump.LST"), state.scheduleLines);
    splitReports(state.baseFolder, state.reportNames);
    state.perfLinesChanged = true;
}

}  // namespace quarnell
