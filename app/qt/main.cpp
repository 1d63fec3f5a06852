// The program entry: the environment first, then the single-instance guard,
// the splash, the main window (its creation runs the start-up chain), the four
// dialogs, the command controllers, then the event loop.
//
// With --print (see app/PrintCommand.h) it prints the day without a window on
// the offscreen platform and exits; --help and --version answer on stdout.
//
// QUARNELL_SCREENSHOT=PATH: once the main window shows, it is saved to PATH as
// a PNG image and the window is closed (the demo run without a display uses it).
// QUARNELL_FIRST_PAINT=1: see app/qt/FirstPaint.h (the start-up benchmark).
#include "state/AppState.h"
#include "app/Folders.h"
#include "app/InstanceLock.h"
#include "app/qt/FirstPaint.h"
#include "app/PrintCommand.h"
#include "app/qt/PrintCommandQt.h"
#include "app/qt/ProgramWindows.h"
#include "app/qt/MainForm.h"
#include "app/qt/Splash.h"
#include "data/Split.h"
#include "print/qt/QtPrinter.h"
#include "print/qt/SystemSpooler.h"
#include "ui/qt/ProgramStyle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace quarnell;

namespace {

const char* screenshotTarget() {
    const char* target = std::getenv("QUARNELL_SCREENSHOT");
    return target != nullptr && target[0] != '\0' ? target : nullptr;
}

// A run that only takes a screenshot says it on stderr alone: no box waits.
void refuse(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    if (screenshotTarget() == nullptr) QMessageBox::warning(nullptr, QStringLiteral("Quarnell"), text);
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

// The command line's way: the job without a window, its messages on stderr.
int runCommandLine(int argc, char** argv, CommandLine kind, const PrintCommandOptions& options,
                   const std::string& error) {
    const std::string program = argc > 0 ? argv[0] : "Quarnell";
    switch (kind) {
        case CommandLine::Help: std::cout << usageText(program); return ExitHandedOver;
        case CommandLine::Version: std::cout << versionText(); return ExitHandedOver;
        case CommandLine::Error:
            std::cerr << program << ": " << error << "\nTry \"" << program << " --help\".\n";
            return ExitUsage;
        default: break;
    }
    AppState state;
    state.env = Environment::capture();
    qputenv("QT_QPA_PLATFORM", "offscreen");  // no display is needed, none is used
    // Run from cron there is no session: Qt's own notes (no runtime folder, a
    // font substituted) are not the command's messages and stay off stderr.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    QApplication app(argc, argv);
    QtPrintCommandPlatform platform;
    return runPrintCommand(options, state, platform, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    PrintCommandOptions options;
    std::string error;
    const CommandLine kind =
        parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), options, error);
    if (kind != CommandLine::Window) return runCommandLine(argc, argv, kind, options, error);

    AppState state;
    state.env = Environment::capture();

    QApplication app(argc, argv);
    QApplication::setStyle(new ProgramStyle);

    InstanceLock lock(baseFolderFrom(profileFolderFrom(state.env)));
    if (!lock.acquire(2000)) {
        refuse(lock.error().empty() ? QString::fromLatin1(OneInstanceMessage)
                                    : QString::fromLocal8Bit(lock.error().c_str()));
        return 1;
    }

    if (screenshotTarget() != nullptr) messagesToStderr();
    TSplash splash;
    splash.showNow();
    // While the start's first steps run, a thread of its own reads the font
    // database, which the window's first control with a text would otherwise
    // wait for. It is joined before the application object goes.
    std::jthread fontsAhead;
    try {
        fontsAhead = std::jthread(&TMainForm::askFontsAhead);
    } catch (const std::system_error&) {
        // No thread to be had: the window's building reads the database.
    }
    TMainForm::setProgressHook([&splash](const WorkStep& step) { splash.showProgress(step.text); });

    TMainForm form(state);
    QtPrinter printer;
    SystemSpooler spooler;
    ProgramWindows windows(state, form, printer, spooler);  // the dialogs, then the commands

    splash.hide();
    TMainForm::setProgressHook(ProgressDialogHook(&form));
    if (firstPaintWanted()) new FirstPaintProbe(&form, [&form] { form.close(); });
    form.show();
    arrangeScreenshot(form);
    const int result = app.exec();
    TMainForm::setProgressHook({});  // it points at windows that end here
    // Everything the close had to write is on the disk: the next copy may
    // start while the report files the join moved aside are deleted.
    lock.release();
    removeRetiredFiles(state.retiredFiles);
    return result;
}
