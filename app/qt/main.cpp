// The program entry: the environment first, then the single-instance guard,
// the splash, the main window (its creation runs the start-up chain) and the
// four dialogs, then the event loop.
//
// QUARNELL_SCREENSHOT=PATH: once the main window shows, it is saved to PATH as
// a PNG image and the window is closed (the demo run without a display uses it).
#include "app/AppState.h"
#include "app/Folders.h"
#include "app/InstanceLock.h"
#include "app/qt/TMainForm.h"
#include "app/qt/TSplash.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace quarnell;

namespace {

constexpr const char* kOneInstance = "Whoa!  Only one instance of Quarnell.EXE at a time.";

void refuse(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    QMessageBox::warning(nullptr, QStringLiteral("Quarnell"), text);
}

// Stand-ins for the four dialogs until their own classes are in the program.
std::unique_ptr<QDialog> placeholderDialog(QWidget* parent, const char* name) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    return dialog;
}

void arrangeScreenshot(TMainForm& form) {
    const char* target = std::getenv("QUARNELL_SCREENSHOT");
    if (target == nullptr || target[0] == '\0') return;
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

    TSplash splash;
    splash.showNow();

    TMainForm form(state);
    auto optionsForm = placeholderDialog(&form, "OptionsForm");
    auto editForm = placeholderDialog(&form, "EditForm");
    auto printerXForm = placeholderDialog(&form, "PrinterXForm");
    auto simoOpts = placeholderDialog(&form, "SimoOpts");

    splash.hide();
    form.show();
    arrangeScreenshot(form);
    return app.exec();
}
