/*
 * Draws the selected lines on the canvas of a prepared job. An empty selection, or an exception
 * thrown while drawing, comes back in the job's outcome.
 */
#include "schedule/ScheduleJob.h"

#include "schedule/ScheduleLayout.h"
#include "schedule/SchedulePrint.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quarnell {

PreparedJob prepareScheduleJob(const std::vector<std::string>& selected, const std::string& heading,
                               std::uint16_t optimum, std::uint16_t maximum, bool twoUp,
                               const CanvasPage& page) {
    PreparedJob job = prepareCanvas(page);
    if (selected.empty()) {
        job.outcome.status = PrintOutcome::Status::NothingToPrint;
        job.outcome.message = NothingScheduledText;
        return job;
    }
    // Capped at 65535 before narrowing: a bare cast would turn 65536 lines into 0 and choose the
    // one-page case.
    const auto count = static_cast<std::uint16_t>(
        std::min(selected.size(), std::size_t{std::numeric_limits<std::uint16_t>::max()}));
    const ScheduleLayout layout = chooseScheduleLayout(optimum, maximum, count);
    try {
        // Two-up is passed on only for a two-page layout, so a one-page list ignores the request.
        printSchedule(*job.canvas, selected, heading, layout, twoUp && layout.layoutCase == 2);
    } catch (const std::exception& error) {  // the kept calls' file: FileError
        job.outcome.status = PrintOutcome::Status::Failed;
        job.outcome.message = error.what();
    }
    return job;
}

}  // namespace quarnell
