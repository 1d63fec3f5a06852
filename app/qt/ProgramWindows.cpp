#include "app/qt/ProgramWindows.h"

#include "app/qt/TMainForm.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterXForm.h"
#include "schedule/qt/ScheduleController.h"
#include "schedule/qt/SimoOpts.h"
#include "ui/qt/BrowseController.h"
#include "ui/qt/EditForm.h"
#include "ui/qt/OptionsForm.h"
#include "ui/qt/QtPrompter.h"

#include <exception>

namespace quarnell {

namespace {
// Runs one command; an error that escapes it is shown over the window and
// never let into the event loop.
template <typename Command>
void guarded(TMainForm& form, Command command) {
    try {
        command();
    } catch (const std::exception& e) {
        form.showMessage(e.what());
    }
}
}  // namespace

ProgramWindows::ProgramWindows(AppState& state, TMainForm& form, Printer& printer, RawSpooler& spooler)
    : optionsForm_(std::make_unique<TOptionsForm>(state, &form)),
      editForm_(std::make_unique<TEditForm>(&form)),
      printerXForm_(std::make_unique<TPrinterXForm>(printer, &form)),
      simoOpts_(std::make_unique<TSimoOpts>(state, &form)),
      prompter_(std::make_unique<QtPrompter>(&form)),
      browse_(std::make_unique<BrowseController>(state, form, *optionsForm_, *editForm_, *prompter_)),
      print_(std::make_unique<PrintController>(state, form, printer, spooler, *printerXForm_)),
      schedule_(std::make_unique<ScheduleController>(state, form, printer, *simoOpts_)) {
    connectCommands(form);
}

// The controllers go first: they refer to the dialogs.
ProgramWindows::~ProgramWindows() {
    schedule_.reset();
    print_.reset();
    browse_.reset();
}

void ProgramWindows::connectCommands(TMainForm& form) {
    BrowseController& browse = *browse_;
    PrintController& print = *print_;
    ScheduleController& schedule = *schedule_;
    TMainForm* f = &form;
    QObject::connect(f, &TMainForm::optionsMenuClicked, print_.get(),
                     [f, &browse] { guarded(*f, [&] { browse.optionsMenuClick(); }); });
    QObject::connect(f, &TMainForm::scratchClicked, print_.get(),
                     [f, &browse] { guarded(*f, [&] { browse.menuEditClick(); }); });
    QObject::connect(f, &TMainForm::archiveSaveClicked, print_.get(),
                     [f, &browse] { guarded(*f, [&] { browse.saveButtonClick(); }); });
    QObject::connect(f, &TMainForm::archiveLoadClicked, print_.get(),
                     [f, &browse] { guarded(*f, [&] { browse.loadButtonClick(); }); });
    QObject::connect(f, &TMainForm::printButtonClicked, print_.get(),
                     [f, &print] { guarded(*f, [&] { print.printButtonClick(); }); });
    QObject::connect(f, &TMainForm::fontSelectClicked, print_.get(),
                     [f, &print](int position) { guarded(*f, [&] { print.fontSelectClick(position); }); });
    QObject::connect(f, &TMainForm::spinFontClicked, print_.get(),
                     [f, &print] { guarded(*f, [&] { print.spinFontDblClick(); }); });
    QObject::connect(f, &TMainForm::printCurrentViewClicked, print_.get(),
                     [f, &print] { guarded(*f, [&] { print.quickie(); }); });
    QObject::connect(f, &TMainForm::printSimoClicked, print_.get(),
                     [f, &schedule] { guarded(*f, [&] { schedule.printSimoClick(); }); });
    QObject::connect(f, &TMainForm::scheduleOptionsClicked, print_.get(),
                     [f, &schedule] { guarded(*f, [&] { schedule.optionsClick(); }); });
}

}  // namespace quarnell
