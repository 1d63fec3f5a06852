#include "schedule/qt/ScheduleController.h"

#include "ui/qt/MainView.h"
#include "io/TextFile.h"
#include "print/PrintJob.h"
#include "print/qt/CommandGuard.h"
#include "print/qt/JobProgress.h"
#include "print/qt/ProgressPrinter.h"
#include "print/qt/SpoolProgress.h"
#include "schedule/ScheduleLayout.h"
#include "schedule/SchedulePrint.h"
#include "schedule/qt/SimoOpts.h"
#include "io/ProgramFiles.h"

#include <algorithm>
#include <limits>

namespace quarnell {

ScheduleController::ScheduleController(AppState& state, MainView& view, PrinterChoice& choice,
                                       Printer& canvas, RawSpooler& spooler, WindowRef<TSimoOpts> simoOpts)
    : state_(state),
      view_(view),
      choice_(choice),
      canvas_(canvas),
      spooler_(spooler),
      simoOpts_(std::move(simoOpts)) {}

std::string ScheduleController::schedulePath() const {
    return state_.path(ScheduleFile);
}

void ScheduleController::printSimoClick() {
    if (state_.printJobRunning) return;
    CommandGuard running(state_.printJobRunning);
    try {
        const std::string path = schedulePath();
        writeSchedule(path);
        // The viewer shows what is printed; an empty schedule prints nothing.
        const int count = view_.loadViewerDirect(path);
        if (count <= 0) {
            view_.showMessage(NothingScheduledText);
            return;
        }
        const ScheduleLayout layout = chooseScheduleLayout(
            state_.simoOptimum, state_.simoMaximum,
            static_cast<std::uint16_t>(std::min(count, int{std::numeric_limits<std::uint16_t>::max()})));
        const std::vector<std::string> lines = readAllLines(path);
        const bool twoUp = layout.layoutCase == 2 && simoOpts_->twoUpChecked();
        const std::string printerName = choice_.currentPrinterName();
        JobProgress progress(view_.window());
        ProgressPrinter canvas(canvas_, printerName, progress);
        ProgressSpooler spooler(spooler_, progress);
        const PrintOutcome outcome = deliverCanvas(canvas, spooler, printerName, [&] {
            printSchedule(canvas, lines, view_.raceDateText(), layout, twoUp);
        });
        if (outcome.status != PrintOutcome::Status::Printed) {
            view_.showMessage(outcome.message);
            return;
        }
        restoreView();
    } catch (const std::exception& error) {
        view_.showMessage(error.what());
    }
}

void ScheduleController::optionsClick() {
    if (state_.printJobRunning) return;
    simoOpts_->loadFromState();
    simoOpts_->exec();
}

// The schedule lines of the checked tracks, in schedule order; the lines in
// memory stay complete so the next print selects from the whole schedule.
void ScheduleController::writeSchedule(const std::string& path) {
    const std::vector<std::string> lines = selectScheduleLines(state_.scheduleLines, view_.listEntries());
    SafeFileWriter writer(path);
    for (const std::string& line : lines) writer.writeLine(line);
    writer.commit();
}

// The viewer shows the file it showed before; when that file is gone (or
// nothing was shown yet) the schedule stays.
void ScheduleController::restoreView() {
    const std::string& previous = state_.currentViewPath;
    if (previous.empty() || !fileExists(previous)) return;
    view_.loadViewerDirect(previous);
}

}  // namespace quarnell
