#pragma once
// The schedule commands of the main window: "Print Simo Schedule" prints the
// post-time schedule of the tracks whose reports are checked; "line spacing
// options" opens TSimoOpts. The schedule is drawn under a modal progress
// dialog (ProgressPrinter) and handed to the printer like a WIN-mode job
// (deliverCanvas); while a print job runs both commands do nothing.
#include "state/AppState.h"
#include "print/Printer.h"
#include "print/PrinterChoice.h"
#include "print/RawSpooler.h"
#include "ui/qt/OnFirstUse.h"

#include <string>

namespace quarnell {

class MainView;
class TSimoOpts;

class ScheduleController {
public:
    // All references must outlive the controller.
    // Jobs go to choice's current printer, drawn on canvas.
    ScheduleController(AppState& state, MainView& view, PrinterChoice& choice, Printer& canvas,
                       RawSpooler& spooler, WindowRef<TSimoOpts> simoOpts);

    // Rewrites "SimoDump.LST" with the lines of the checked tracks, shows it in
    // the viewer, prints it (nothing when it is empty) and shows the previous
    // view again; when that file is gone the schedule stays in the viewer.
    void printSimoClick();
    // Loads the dialog from the state and shows it modally.
    void optionsClick();

    std::string schedulePath() const;  // baseFolder + "SimoDump.LST"

private:
    void writeSchedule(const std::string& path);
    void restoreView();

    AppState& state_;
    MainView& view_;
    PrinterChoice& choice_;
    Printer& canvas_;
    RawSpooler& spooler_;
    WindowRef<TSimoOpts> simoOpts_;
};

}  // namespace quarnell
