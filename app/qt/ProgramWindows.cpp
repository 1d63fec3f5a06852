/*
 * Builds the dialog holders and command controllers of a running program and joins them to the
 * main window. A signal of the window or a menu action starts a lambda, which passes its command
 * through guarded to one controller. The dialog holders contain only factories at first, so a
 * dialog costs nothing until it is used. Some controllers are built on others, and find_ and
 * scratch_ call each other through callbacks, so the order of construction and of teardown both
 * matter.
 */
#include "app/qt/ProgramWindows.h"

#include "preview/qt/PreviewController.h"
#include "app/qt/MainForm.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterSetup.h"
#include "preview/qt/PreviewPages.h"
#include "print/qt/PrinterXForm.h"
#include "print/qt/QtPrinter.h"
#include "schedule/qt/ScheduleController.h"
#include "schedule/qt/SimoOpts.h"
#include "ui/qt/BrowseController.h"
#include "ui/qt/EditForm.h"
#include "ui/qt/FindController.h"
#include "ui/qt/HorseMenus.h"
#include "ui/qt/ScratchController.h"
#include "ui/qt/OptionsForm.h"
#include "ui/qt/QtPrompter.h"

#include <exception>

namespace quarnell {

namespace {
// Runs one command; an error that escapes it is shown over the window and
// never let into the event loop.
template <typename Command>
void guarded(TMainForm& form, Command command) {
    // Only errors derived from std::exception stop here; a command that throws anything else would
    // still reach the event loop.
    try {
        command();
    } catch (const std::exception& e) {
        form.showMessage(e.what());
    }
}

// Runs command, guarded, whenever the main window emits signal.
template <class Signal, class Command>
void connectCommand(TMainForm* form, Signal signal, QObject* context, Command command) {
    // The lambda holds its own copy of command, because the parameter is gone when the signal
    // fires. The form pointer is good whenever it runs, since form is the sender.
    QObject::connect(form, signal, context, [form, command] { guarded(*form, command); });
}
}  // namespace

// Members are initialized in the order of their declaration in the header, not of this list.
// preview_ dereferences print_ and schedule_ at once, so those two must stay declared before it.
ProgramWindows::ProgramWindows(AppState& state, TMainForm& form, QtPrinter& printer, RawSpooler& spooler)
    : optionsForm_([&state, &form] { return std::make_unique<TOptionsForm>(state, &form); }),
      // The editor's memo has the find bar from the start of the editor's life.
      editForm_([this, &form] {
          // Runs at the first use of the editor, not here. find_ is built last, so no constructor
          // in this list may already ask editForm_ for its dialog.
          auto editor = std::make_unique<TEditForm>(&form);
          find_->attachEditor(editor->memo());
          return editor;
      }),
      printerXForm_([&printer, &form] { return std::make_unique<TPrinterXForm>(printer, &form); }),
      simoOpts_([&state, &form] { return std::make_unique<TSimoOpts>(state, &form); }),
      prompter_(std::make_unique<QtPrompter>(&form)),
      printerSetup_(std::make_unique<QtPrinterSetup>(printer)),
      browse_(std::make_unique<BrowseController>(state, form, optionsForm_, editForm_, *prompter_)),
      print_(std::make_unique<PrintController>(state, form, printer, printer, spooler, printerXForm_)),
      schedule_(std::make_unique<ScheduleController>(state, form, printer, printer, spooler, simoOpts_)),
      preview_(std::make_unique<PreviewController>(state, form, *print_, *schedule_, simoOpts_,
                                                   [&printer] { return previewPaper(printer); })),
      scratch_(std::make_unique<ScratchController>(state, form, *form.viewer())),
      find_(std::make_unique<FindController>(state, form, *form.reportList(), *form.viewer(),
                                             [this](const std::string& name) { scratch_->scratch(name); })) {
    // print_ gets a plain pointer while printerSetup_ keeps the ownership. The setup is declared
    // before print_ and so outlives it.
    print_->setPrinterSetup(printerSetup_.get());
    // Both functions dereference the controllers straight away, so they can run only after the
    // whole list above.
    connectCommands(form);
    connectHorseMenus(form);
}

// The controllers go first: they refer to the dialogs.
ProgramWindows::~ProgramWindows() {
    // This is the reverse of the order of creation: preview_ was given print_ and schedule_, so it
    // goes before them. The dialog holders, the prompter and the printer setup follow as ordinary
    // members after this body.
    find_.reset();
    scratch_.reset();
    preview_.reset();
    schedule_.reset();
    print_.reset();
    browse_.reset();
}

TPrinterXForm& ProgramWindows::printerXForm() {
    return printerXForm_.get();
}

TSimoOpts& ProgramWindows::simoOpts() {
    // The same holder was handed to schedule_ and preview_.
    return simoOpts_.get();
}

void ProgramWindows::connectCommands(TMainForm& form) {
    // The lambdas below capture these references, which name the controllers themselves and not
    // locals of this function, so they stay good after it returns. Replacing a controller later
    // would leave them pointing at the old one.
    BrowseController& browse = *browse_;
    PrintController& print = *print_;
    ScheduleController& schedule = *schedule_;
    TMainForm* f = &form;
    // print_ is the context object of each connection in this function, also where browse,
    // schedule or preview does the work, so Qt drops them all when print_ is destroyed.
    connectCommand(f, &TMainForm::optionsMenuClicked, print_.get(), [&browse] { browse.optionsMenuClick(); });
    connectCommand(f, &TMainForm::scratchClicked, print_.get(), [&browse] { browse.menuEditClick(); });
    connectCommand(f, &TMainForm::archiveSaveClicked, print_.get(), [&browse] { browse.saveButtonClick(); });
    connectCommand(f, &TMainForm::archiveLoadClicked, print_.get(), [&browse] { browse.loadButtonClick(); });
    connectCommand(f, &TMainForm::printButtonClicked, print_.get(), [&print] { print.printButtonClick(); });
    // Connected by hand because connectCommand's lambda takes no arguments and would lose the
    // position; previewClicked below needs its source for the same reason.
    QObject::connect(f, &TMainForm::fontSelectClicked, print_.get(),
                     [f, &print](int position) { guarded(*f, [&] { print.fontSelectClick(position); }); });
    connectCommand(f, &TMainForm::spinFontClicked, print_.get(), [&print] { print.spinFontDblClick(); });
    connectCommand(f, &TMainForm::printCurrentViewClicked, print_.get(), [&print] { print.quickie(); });
    connectCommand(f, &TMainForm::printSimoClicked, print_.get(), [&schedule] { schedule.printSimoClick(); });
    connectCommand(f, &TMainForm::scheduleOptionsClicked, print_.get(),
                   [&schedule] { schedule.optionsClick(); });
    PreviewController& preview = *preview_;
    QObject::connect(f, &TMainForm::previewClicked, print_.get(),
                     [f, &preview](PreviewSource source) { guarded(*f, [&] { preview.preview(source); }); });
}

// The menus "&Find" and "Scra&tches", and what their items run.
void ProgramWindows::connectHorseMenus(TMainForm& form) {
    const HorseMenus menus = installHorseMenus(*form.menuBar());
    FindController& find = *find_;
    ScratchController& scratch = *scratch_;
    // The way back from scratch_ to find_: find_ scratches a name through the callback given to
    // its constructor, and scratch_ has the marks refreshed through this hook.
    scratch.setChangedHook([&find] { find.refreshMarks(); });
    const auto run = [&form](QAction* action, auto command) {
        // triggered also carries a checked flag; the lambda takes no parameter, so Qt leaves it
        // out.
        QObject::connect(action, &QAction::triggered, &form, [&form, command] { guarded(form, command); });
    };
    run(menus.findInReport, [&find] { find.findInReport(); });
    run(menus.findInDay, [&find] { find.findInDay(); });
    run(menus.findWatched, [&find] { find.findWatched(); });
    run(menus.watchList, [&find] { find.editWatchList(); });
    run(menus.scratch, [&scratch] { scratch.scratchFromViewer(); });
    run(menus.undoScratch, [&scratch] { scratch.undo(); });
    run(menus.checkScratched, [&scratch] { scratch.checkOnlyScratched(); });
}

}  // namespace quarnell
