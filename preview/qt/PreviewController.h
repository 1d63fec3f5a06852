#pragma once
// The main menu's "Pre&view": shows the job that PRINT, "PRINT Current View
// Only" or "Print Simo Schedule" would send now, in the current print mode
// with the current printer's paper and the legal and duplex choices, and
// prints that very job when the preview's Print is pressed.
//
// A preview is the print command's own job run without sending it (see
// prepareJob): nothing is counted, the print files go again, the schedule
// file and the viewer stay as they are. Print then runs the command with the
// same request (the same stamp), so the printer gets the bytes and calls the
// preview showed; the schedule's Print is "Print Simo Schedule" itself.
#include "state/AppState.h"
#include "preview/PreviewSource.h"
#include "ui/qt/OnFirstUse.h"

#include <functional>

namespace quarnell {

class MainView;
class PreviewWindow;
class PrintController;
class ScheduleController;
class TSimoOpts;
struct PreviewPaper;

class PreviewController {
public:
    // How a built preview window is shown: by default modally (exec()); tests
    // look at it and press its buttons instead.
    using WindowHook = std::function<void(PreviewWindow& window)>;
    static void setWindowHook(WindowHook hook);
    // The destination's paper as it is now.
    using PaperSource = std::function<PreviewPaper()>;

    // All references must outlive the controller.
    PreviewController(AppState& state, MainView& view, PrintController& print, ScheduleController& schedule,
                      WindowRef<TSimoOpts> simoOpts, PaperSource paper);

    // Builds the job of source and shows it; a failure to build it is shown
    // instead. Does nothing while a print job runs.
    void preview(PreviewSource source);

private:
    AppState& state_;
    MainView& view_;
    PrintController& print_;
    ScheduleController& schedule_;
    WindowRef<TSimoOpts> simoOpts_;
    PaperSource paper_;
};

}  // namespace quarnell
