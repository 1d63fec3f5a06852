#pragma once
// The four dialogs and the command controllers of a running program, around
// its main window. The controllers are created at once and connected to the
// window's commands; each dialog is made, with the main window as its parent,
// when a command first uses it, and kept for the rest of the run. Everything
// it is given must outlive it.
#include "state/AppState.h"
#include "ui/qt/OnFirstUse.h"

#include <memory>

namespace quarnell {

class BrowseController;
class FindController;
class PreviewController;
class PrintController;
class PrinterSetup;
class QtPrinter;
class QtPrompter;
class RawSpooler;
class ScheduleController;
class ScratchController;
class TEditForm;
class TMainForm;
class TOptionsForm;
class TPrinterXForm;
class TSimoOpts;

class ProgramWindows {
public:
    // printer and spooler must outlive the windows.
    ProgramWindows(AppState& state, TMainForm& form, QtPrinter& printer, RawSpooler& spooler);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The dialogs, made by the first call when no command has made them yet.
    TPrinterXForm& printerXForm();
    TSimoOpts& simoOpts();
    FindController& findController() { return *find_; }
    ScratchController& scratchController() { return *scratch_; }

private:
    void connectCommands(TMainForm& form);
    void connectHorseMenus(TMainForm& form);

    OnFirstUse<TOptionsForm> optionsForm_;
    OnFirstUse<TEditForm> editForm_;
    OnFirstUse<TPrinterXForm> printerXForm_;
    OnFirstUse<TSimoOpts> simoOpts_;
    std::unique_ptr<QtPrompter> prompter_;
    std::unique_ptr<PrinterSetup> printerSetup_;
    std::unique_ptr<BrowseController> browse_;
    std::unique_ptr<PrintController> print_;
    std::unique_ptr<ScheduleController> schedule_;
    std::unique_ptr<PreviewController> preview_;
    std::unique_ptr<ScratchController> scratch_;
    std::unique_ptr<FindController> find_;
};

}  // namespace quarnell
