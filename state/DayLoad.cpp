#include "state/DayLoad.h"

#include "data/ReportIndex.h"
#include "data/ScheduleList.h"
#include "data/Split.h"
#include "io/ProgramFiles.h"
#include "scratch/DayScratch.h"

#include <exception>
#include <utility>

namespace quarnell {

std::vector<ListEntry> loadDayReports(AppState& state, ScheduleLoad schedule,
                                      const DayLoadProgress& progress) {
    if (state.textSplitAtDecode) {
        // The start's decoding has just read the schedule and split the text.
        state.textSplitAtDecode = false;
        if (state.splitAtDecodeError)
            std::rethrow_exception(std::exchange(state.splitAtDecodeError, nullptr));
    } else {
        if (schedule == ScheduleLoad::Always || state.scheduleLines.empty())
            loadSchedule(state.path(ScheduleFile), state.scheduleLines);
        splitReports(state.baseFolder, state.reportNames, &state.settings, progress.split);
    }
    state.perfLinesChanged = true;
    if (progress.indexing) progress.indexing(state.reportNames.size());
    // The split has just trimmed the E reports for these settings.
    std::vector<ListEntry> entries =
        entriesFrom(buildIndex(state.baseFolder, state.reportNames, state.settings, false));
    // Reports written anew get the day's scratches back.
    reapplyScratches(state.baseFolder, state.raceDate);
    applyDefaultChecks(entries);
    return entries;
}

std::vector<std::string> indexDay(AppState& state, const ReportProgress& progress) {
    std::vector<std::string> display =
        buildIndex(state.baseFolder, state.reportNames, state.settings, state.perfLinesChanged, progress);
    // Performance reports cut again from their twins get the day's scratches back.
    if (state.perfLinesChanged) reapplyScratches(state.baseFolder, state.raceDate);
    return display;
}

}  // namespace quarnell
