// The program's dialogs and commands as the entry sets them up around the main
// window: each button and menu item reaches its command.
#include "app_Program.h"

#include "io/TextFile.h"
#include "print/PrintModes.h"
#include "print/RawSpooler.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/ReportListBox.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <functional>

using namespace quarnell;
using namespace quarnell::testing;

// Drives the program's main window the way a user would and checks what comes out. Each test
// builds its own Program, finds widgets by object name, clicks or triggers them, then looks at the
// dialog that opened, the state, the PDF or the spooler's jobs. A command that opens a dialog does
// not return until the dialog closes, so the code that closes it must be queued before the command
// runs.
class ShellCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsAreMadeWhenFirstUsed();
    void menuItemsOpenTheirDialogs();
    void printModeControls();
    void printButtonPrintsTheCheckedReports();
    void rawModePrintsThroughTheSpooler();
};

// The start makes no dialog; each command makes its dialog, over the main
// window, the first time it opens it and shows that same one again.
void ShellCommandsTest::dialogsAreMadeWhenFirstUsed() {
    Program p;
    // children() holds direct children alone, so a dialog counts here if its parent is the main
    // window itself. The names come in the order the dialogs were added.
    const auto dialogs = [&p] {
        QStringList names;
        for (QObject* child : p.form().children())
            if (auto* dialog = qobject_cast<QDialog*>(child)) names << dialog->objectName();
        return names;
    };
    QVERIFY(dialogs().isEmpty());
    p.find<QSpinBox>("FontSelect")->setValue(2);  // mode 5: SpinFont opens the PCL printer options
    const struct {
        std::function<void()> open;
        const char* name;
    } commands[] = {
        {[&p] { p.find<QAction>("OptionsMenu")->trigger(); }, "OptionsForm"},
        {[&p] { p.find<QAction>("MenuEdit")->trigger(); }, "EditForm"},
        {[&p] { QTest::mouseClick(p.find<QLabel>("SpinFont"), Qt::LeftButton); }, "PrinterXForm"},
        {[&p] { QTest::mouseClick(p.find<QPushButton>("options"), Qt::LeftButton); }, "SimoOpts"},
    };
    // Grows by one name per command, so the comparison below also catches a command that makes
    // another command's dialog early.
    QStringList expected;
    for (const auto& command : commands) {
        expected << QString::fromLatin1(command.name);
        QPointer<QDialog> first;
        for (int time = 0; time < 2; ++time) {
            QString seen;
            QPointer<QDialog> shown;
            // A zero timer fires once the dialog's own event loop runs. With no dialog open, seen
            // stays empty and the comparison after open() fails.
            QTimer::singleShot(0, [&] {
                shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (shown) seen = shown->objectName();
                if (shown) shown->reject();
            });
            command.open();
            QCOMPARE(seen, QString::fromLatin1(command.name));
            // The first round stores the dialog and the second must show the same object, not a
            // new one of the same name.
            if (time == 0) first = shown;
            QCOMPARE(shown.data(), first.data());
        }
        // Checked after both openings: the closed dialog must still be a child of the window, and
        // the second opening must add nothing.
        QCOMPARE(dialogs(), expected);
    }
}

void ShellCommandsTest::menuItemsOpenTheirDialogs() {
    Program p;
    // One of action and button is set and the other is null. An empty expected name means that any
    // named modal will do.
    struct Case {
        const char* action;
        const char* button;
        const char* expected;
    };
    const Case cases[] = {
        {"OptionsMenu", nullptr, "OptionsForm"},
        {"MenuEdit", nullptr, "EditForm"},
        {nullptr, "options", "SimoOpts"},
        {"FileMenuSave", nullptr, ""},  // the text input box of the archive
        {"FileMenuLoad", nullptr, ""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a name left by the case before cannot pass for this one.
        QString seen;
        closeNextModal(seen);
        if (c.action != nullptr) {
            p.find<QAction>(c.action)->trigger();
        } else {
            QTest::mouseClick(p.find<QPushButton>(c.button), Qt::LeftButton);
        }
        QVERIFY2(!seen.isEmpty(), c.expected);
        if (c.expected[0] != '\0') QCOMPARE(seen, QString::fromLatin1(c.expected));
    }
    QVERIFY2(p.window->messages.isEmpty(), qPrintable(p.window->messages.join("\n")));
    QCOMPARE(p.form().selectedIndex(), 0);
}

void ShellCommandsTest::printModeControls() {
    Program p;
    auto* updown = p.find<QSpinBox>("FontSelect");
    // Position and mode run in opposite directions and add up to 7 in these tests: 5 gives mode 2,
    // 6 gives mode 1, 2 gives mode 5.
    QCOMPARE(updown->value(), 5);  // mode 2
    updown->stepUp();              // position 6: mode 1
    QCOMPARE(p.window->state.print.mode, 1);
    QCOMPARE(p.find<QLabel>("SpinFont")->text(), fromCp437(PrintModeNames[1]));
    updown->setValue(2);  // mode 5, a PCL mode: SpinFont opens the PCL printer options
    QCOMPARE(p.window->state.print.mode, 5);
    QString seen;
    closeNextModal(seen);
    QTest::mouseClick(p.find<QLabel>("SpinFont"), Qt::LeftButton);
    QCOMPARE(seen, QString("PrinterXForm"));
}

void ShellCommandsTest::printButtonPrintsTheCheckedReports() {
    Program p;
    const std::uint16_t before = p.window->state.printCount;
    QTest::mouseClick(p.find<QPushButton>("PrintButton"), Qt::LeftButton);
    QVERIFY2(p.window->messages.isEmpty(), qPrintable(p.window->messages.join("\n")));
    QVERIFY(std::filesystem::exists(p.pdf));
    QVERIFY(std::filesystem::file_size(p.pdf) > 0);
    // before + 1 is an int; the cast gives QCOMPARE two equal types and wraps as the counter's
    // type does, 65535 to 0.
    QCOMPARE(p.window->state.printCount, std::uint16_t(before + 1));
    QVERIFY(p.profile.exists("Exec/Quarnell.CNT"));
    QVERIFY(!p.profile.exists("Quarnell.PRN"));

    // Without this the PDF of the first print would satisfy the next check even if test1 printed
    // nothing.
    std::filesystem::remove(p.pdf);
    p.find<QAction>("test1")->trigger();  // the current view only
    QVERIFY(std::filesystem::exists(p.pdf));
    // Still one above the start: printing the current view is not counted.
    QCOMPARE(p.window->state.printCount, std::uint16_t(before + 1));
}

void ShellCommandsTest::rawModePrintsThroughTheSpooler() {
    Program p;
    p.find<QSpinBox>("FontSelect")->setValue(3);  // mode 4: raw PCL
    QCOMPARE(p.window->state.print.mode, 4);
    QTest::mouseClick(p.find<QPushButton>("PrintButton"), Qt::LeftButton);
    // Polls while events run, so a job that arrives after the click returns is still found. A
    // timeout ends the test here, before jobs[0] is read.
    QTRY_COMPARE(p.spooler.jobs.size(), std::size_t(1));
    QVERIFY(p.spooler.jobs[0].find("Tam A report") != std::string::npos);
    QVERIFY(p.window->messages.isEmpty());
}

QTEST_MAIN(ShellCommandsTest)
#include "app_programwindows_test.moc"
