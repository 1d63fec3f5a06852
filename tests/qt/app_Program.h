#pragma once
// The whole program around a started main window, as the entry sets it up:
// the dialogs and the command controllers over a printer that writes a PDF and
// a recording spooler. Also: closing the next modal window.
#include "app_TestDay.h"

#include "app/qt/ProgramWindows.h"
#include "print/qt/QtPrinter.h"
#include "tests/support/RecordingSpooler.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>

namespace quarnell::testing {

// Closes the next modal window (by its close button: nothing applied) and
// records its object name.
inline void closeNextModal(QString& seen) {
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            closeNextModal(seen);
            return;
        }
        seen = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                             : modal->objectName();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
}

struct Program {
    TempProfile profile;
    std::unique_ptr<StartedWindow> window;
    std::unique_ptr<QtPrinter> printer;
    test::RecordingSpooler spooler;  // no PCL printer here
    std::unique_ptr<ProgramWindows> windows;
    std::string pdf;

    explicit Program(bool withDay = true) {
        if (withDay) writeTestDayFile(profile);
        pdf = profile.profileFolder() + "out.pdf";
        window = std::make_unique<StartedWindow>();
        printer = std::make_unique<QtPrinter>(QString::fromStdString(pdf));
        windows = std::make_unique<ProgramWindows>(window->state, *window->form, *printer, spooler);
        window->form->show();
    }
    ~Program() {
        windows.reset();
        window.reset();
    }
    TMainForm& form() { return *window->form; }
    template <typename T>
    T* find(const char* name) {
        return form().findChild<T*>(QString::fromLatin1(name));
    }
};

}  // namespace quarnell::testing
