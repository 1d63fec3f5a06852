// The program entry: the environment first, then the single-instance guard,
// the splash, the main window (its creation runs the start-up chain), the four
// dialogs, the command controllers, then the event loop.
//
// QUARNELL_SCREENSHOT=PATH: once the main window shows, it is saved to PATH as
// a PNG image and the window is closed (the demo run without a display uses it).
#include "app/AppState.h"
#include "app/Folders.h"
#include "app/InstanceLock.h"
#include "app/qt/TMainForm.h"
#include "app/qt/TSplash.h"
#include "print/cups/CupsSpooler.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterXForm.h"
#include "print/qt/QtPrinter.h"
#include "schedule/qt/ScheduleController.h"
#include "schedule/qt/SimoOpts.h"
#include "ui/qt/BrowseController.h"
#include "ui/qt/EditForm.h"
#include "ui/qt/OptionsForm.h"
#include "ui/qt/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace quarnell;

namespace {

constexpr const char* kOneInstance = "Whoa!  Only one instance of Quarnell.EXE at a time.";

void refuse(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    QMessageBox::warning(nullptr, QStringLiteral("Quarnell"), text);
}

// Runs one command; an error that escapes it is shown, never let into the
// event loop.
template <typename Command>
void guarded(TMainForm& form, Command command) {
    try {
        command();
    } catch (const std::exception& e) {
        form.showMessage(e.what());
    }
}

const char* screenshotTarget() {
    const char* target = std::getenv("QUARNELL_SCREENSHOT");
    return target != nullptr && target[0] != '\0' ? target : nullptr;
}

// A run that only takes a screenshot must never wait on a message box: its
// messages go to stderr.
void messagesToStderr() {
    TMainForm::setMessageHook([](QWidget*, const QString& text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    });
}

void arrangeScreenshot(TMainForm& form) {
    const char* target = screenshotTarget();
    if (target == nullptr) return;
    const QString path = QString::fromLocal8Bit(target);
    QTimer::singleShot(500, &form, [&form, path] {
        const QPixmap shot = form.grab();
        if (!shot.save(path, "PNG")) {
            std::fprintf(stderr, "Cannot save the screenshot \"%s\"\n", path.toLocal8Bit().constData());
        }
        form.close();
        QApplication::quit();
    });
}

void connectBrowsing(TMainForm& form, BrowseController& browse) {
    QObject::connect(&form, &TMainForm::optionsMenuClicked, &form,
                     [&] { guarded(form, [&] { browse.optionsMenuClick(); }); });
    QObject::connect(&form, &TMainForm::scratchClicked, &form,
                     [&] { guarded(form, [&] { browse.menuEditClick(); }); });
    QObject::connect(&form, &TMainForm::archiveSaveClicked, &form,
                     [&] { guarded(form, [&] { browse.saveButtonClick(); }); });
    QObject::connect(&form, &TMainForm::archiveLoadClicked, &form,
                     [&] { guarded(form, [&] { browse.loadButtonClick(); }); });
}

void connectPrinting(TMainForm& form, PrintController& print, ScheduleController& schedule) {
    QObject::connect(&form, &TMainForm::printButtonClicked, &form,
                     [&] { guarded(form, [&] { print.printButtonClick(); }); });
    QObject::connect(&form, &TMainForm::fontSelectClicked, &form,
                     [&](int position) { guarded(form, [&] { print.fontSelectClick(position); }); });
    QObject::connect(&form, &TMainForm::spinFontClicked, &form,
                     [&] { guarded(form, [&] { print.spinFontDblClick(); }); });
    QObject::connect(&form, &TMainForm::printCurrentViewClicked, &form,
                     [&] { guarded(form, [&] { print.quickie(); }); });
    QObject::connect(&form, &TMainForm::printSimoClicked, &form,
                     [&] { guarded(form, [&] { schedule.printSimoClick(); }); });
    QObject::connect(&form, &TMainForm::scheduleOptionsClicked, &form,
                     [&] { guarded(form, [&] { schedule.optionsClick(); }); });
}

}  // namespace

int main(int argc, char** argv) {
    AppState state;
    state.env = Environment::capture();

    QApplication app(argc, argv);

    InstanceLock lock(profileFolderFrom(state.env));
    if (!lock.acquire(2000)) {
        refuse(lock.error().empty() ? QString::fromLatin1(kOneInstance)
                                    : QString::fromLocal8Bit(lock.error().c_str()));
        return 1;
    }

    if (screenshotTarget() != nullptr) messagesToStderr();
    TSplash splash;
    splash.showNow();

    TMainForm form(state);
    QtPrinter printer;
    CupsSpooler spooler;
    TOptionsForm optionsForm(state, &form);
    TEditForm editForm(&form);
    TPrinterXForm printerXForm(printer, &form);
    TSimoOpts simoOpts(state, &form);

    QtPrompter prompter(&form);
    BrowseController browse(state, form, optionsForm, editForm, prompter);
    PrintController print(state, form, printer, spooler, printerXForm);
    ScheduleController schedule(state, form, printer, simoOpts);
    connectBrowsing(form, browse);
    connectPrinting(form, print, schedule);

    splash.hide();
    form.show();
    arrangeScreenshot(form);
    return app.exec();
}
