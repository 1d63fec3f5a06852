#pragma once
// The main menu's "Pre&view": shows the job that PRINT, "PRINT Current View
// Only" or "Print Simo Schedule" would send now, in the current print mode
// with the current printer's paper and the legal and duplex choices, and
// prints exactly that job when the preview's Print is pressed.
//
// Previewing changes nothing: no count, no files left behind (the print
// files made for the preview are removed again), the schedule file and the
// viewer stay as they are. Printing from the preview is the print command it
// shows: PRINT's job counts and stores PrintCount and sets PrintCounter.
#include "app/AppState.h"
#include "print/PreviewSource.h"
#include "print/Printer.h"
#include "print/RawSpooler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quarnell {

class MainView;
class PreviewWindow;
class TPrinterXForm;
class TSimoOpts;

class PreviewController {
public:
    // How a built preview window is shown: by default modally (exec()); tests
    // look at it and press its buttons instead.
    using WindowHook = std::function<void(PreviewWindow& window)>;
    static void setWindowHook(WindowHook hook);

    // All references must outlive the controller.
    PreviewController(AppState& state, MainView& view, Printer& printer, RawSpooler& spooler,
                      TPrinterXForm& printerXForm, TSimoOpts& simoOpts);

    // Builds the job of source and shows it; a failure to build it is shown.
    // Does nothing while a print job runs.
    void preview(PreviewSource source);

private:
    struct Built;
    Built build(PreviewSource source);
    void printBuilt(PreviewSource source, const Built& built);
    std::optional<std::string> send(const Built& built);

    AppState& state_;
    MainView& view_;
    Printer& printer_;
    RawSpooler& spooler_;
    TPrinterXForm& printerXForm_;
    TSimoOpts& simoOpts_;
};

}  // namespace quarnell
