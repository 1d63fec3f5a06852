// Choosing the print mode with FontSelect and opening the printer options.
#include "print/PrintModes.h"
#include "print/cups/CupsSpooler.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterXForm.h"
#include "print/qt/QtPrinter.h"
#include "tests/qt/print_ControllerRig.h"
#include "tests/support/FakeMainView.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/TempProfile.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <utility>

using namespace quarnell;

namespace {

// The boxes are found by object name, so these names must stay the same as in the form.
struct Rig : test::ControllerRig {
    void setBoxes(bool legal, bool duplex) {
        form.findChild<QCheckBox*>(QStringLiteral("LegalBox"))->setChecked(legal);
        form.findChild<QCheckBox*>(QStringLiteral("DuplexBox"))->setChecked(duplex);
    }
};

// Closes the modal dialog that is up once the event loop runs again and
// remembers what it was.
void closeModalSoon(QString* className) {
    // Call this before the line that opens the dialog: that line does not return until the dialog
    // closes, and its event loop is what fires the timer. The string must live until then, as only
    // its address is kept.
    QTimer::singleShot(0, [className] {
        QWidget* modal = QApplication::activeModalWidget();
        *className = modal ? QString::fromLatin1(modal->metaObject()->className()) : QString();
        // Rejecting ends the dialog's own event loop, so the call under test returns.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
}

}  // namespace

// Positions run against the modes: mode = 7 - position, so position 5 is mode 2. Modes 0 to 3 are
// WIN and 4 to 7 are PCL. The tests choose a mode by position, as the control does.
class PrintModeTest : public QObject {
    Q_OBJECT
private slots:
    void positionSelectsMode_data();
    void positionSelectsMode();
    void modeChangeRewritesPrintFlags_data();
    void modeChangeRewritesPrintFlags();
    void spinFontOpensTheOptionsOfTheMode();
    void winModeSetupIsAPrintDialogOverTheQPrinter();
};

void PrintModeTest::positionSelectsMode_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("shownPosition");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 PCL landscape") << 0 << 0 << 7 << "PCL Landscape 6pt";
    QTest::newRow("1 PCL portrait 6") << 1 << 1 << 6 << "PCL Portrait 6pt";
    QTest::newRow("2 PCL reserved") << 2 << 2 << 5 << "PCL  *reserved*";
    QTest::newRow("3 PCL portrait 10") << 3 << 3 << 4 << "PCL Portrait 10pt";
    QTest::newRow("4 WIN landscape") << 4 << 4 << 3 << "WIN Landscape 7pt";
    QTest::newRow("5 WIN portrait 7") << 5 << 5 << 2 << "WIN Portrait 7pt";
    QTest::newRow("6 WIN reserved") << 6 << 6 << 1 << "WIN  *reserved*";
    QTest::newRow("7 WIN portrait 9") << 7 << 7 << 0 << "WIN Portrait 9pt";
    // One step past either end comes round to the other: 8 is shown as 0 and gives mode 7, and -1
    // is shown as 7 and gives mode 0.
    QTest::newRow("up from 7 wraps to 0") << 8 << 0 << 7 << "PCL Landscape 6pt";
    QTest::newRow("down from 0 wraps to 7") << -1 << 7 << 0 << "WIN Portrait 9pt";
}

void PrintModeTest::positionSelectsMode() {
    QFETCH(int, position);
    QFETCH(int, shownPosition);
    QFETCH(int, mode);
    QFETCH(QString, name);
    Rig rig;
    // Disabled first, so that finding it enabled afterwards proves that the choice of a mode did
    // it.
    rig.view.printButtonEnabled = false;
    rig.controller.fontSelectClick(position);
    QCOMPARE(rig.state.print.mode, mode);
    QCOMPARE(rig.view.fontPosition, shownPosition);
    // Five blanks and a name filled up to 24 characters make 29. leftJustified does not cut a
    // longer name, so the size check below would catch one.
    const QString padded = QStringLiteral("     ") + name.leftJustified(24, QLatin1Char(' '));
    QCOMPARE(rig.view.spinFont, padded);
    QCOMPARE(rig.view.spinFont.size(), 29);
    QVERIFY(rig.view.printButtonEnabled);
    // WIN and PCL modes share their layout letters four by four: modes 2 and 6 both give H, and
    // modes 3 and 7, the landscape ones, both give G.
    QCOMPARE(layoutCode(mode), "JIHG"[mode % 4]);
    QCOMPARE(isPclMode(mode), mode >= 4);
}

// The flags hold the mode in the low three bits, 8 for legal and 16 for duplex. Position 1 with
// legal is mode 6, so 6 | 8 = 14.
void PrintModeTest::modeChangeRewritesPrintFlags_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("legal");
    QTest::addColumn<bool>("duplex");
    QTest::addColumn<int>("flags");
    QTest::newRow("PCL 6pt, legal") << 1 << true << false << (6 | 8);
    QTest::newRow("PCL 6pt, duplex") << 1 << false << true << (6 | 16);
    // Duplex is stored for the landscape mode too, although the options do not offer the box
    // there: 7 | 8 | 16 = 31.
    QTest::newRow("PCL landscape, both") << 0 << true << true << (7 | 8 | 16);
    QTest::newRow("WIN 9pt, none") << 7 << false << false << 0;
}

void PrintModeTest::modeChangeRewritesPrintFlags() {
    QFETCH(int, position);
    QFETCH(bool, legal);
    QFETCH(bool, duplex);
    QFETCH(int, flags);
    Rig rig;
    // Bits left over from the settings file, and flags opposite to the boxes.
    rig.state.settings.printFlags = 0xFFE0 | (legal ? 0 : 8) | (duplex ? 0 : 16);
    rig.state.print.legal = !legal;
    rig.state.print.duplex = !duplex;
    // The boxes are set before the click because the click is what takes them over into the state
    // and the flags.
    rig.setBoxes(legal, duplex);
    rig.controller.fontSelectClick(position);
    QCOMPARE(int{rig.state.settings.printFlags}, flags);
    QCOMPARE(rig.state.print.legal, legal);
    QCOMPARE(rig.state.print.duplex, duplex);
}

void PrintModeTest::spinFontOpensTheOptionsOfTheMode() {
    Rig rig;
    // Stands in for the printer setup and counts how often it is run, so no real dialog is needed
    // for the WIN mode.
    test::CountingSetup setup;
    rig.controller.setPrinterSetup(&setup);
    QString shown;

    rig.controller.fontSelectClick(5);  // mode 2, WIN Portrait 7pt
    closeModalSoon(&shown);
    rig.controller.spinFontDblClick();
    QCOMPARE(setup.runs, 1);
    // No dialog ran an event loop here, so the timer of closeModalSoon is still waiting. It must
    // fire now, or it would close the dialog of the next step instead.
    QCoreApplication::processEvents();
    QCOMPARE(shown, QString());  // nothing else was opened

    rig.controller.fontSelectClick(1);  // mode 6, PCL Portrait 6pt
    closeModalSoon(&shown);
    rig.controller.spinFontDblClick();
    // Still 1 from the WIN mode: a PCL mode opens the options form and leaves the setup alone.
    QCOMPARE(setup.runs, 1);
    QCOMPARE(shown, QStringLiteral("quarnell::TPrinterXForm"));

    // The landscape stream has no duplex command: there the box is not offered.
    auto* duplex = rig.form.findChild<QCheckBox*>(QStringLiteral("DuplexBox"));
    const std::pair<int, bool> offered[] = {
        {0, false}, {1, true}, {3, true}};  // positions 0, 1, 3: modes 7, 6, 4
    for (const auto& [position, expected] : offered) {
        rig.controller.fontSelectClick(position);
        // Starts as the wrong answer, so the comparison fails if the dialog never opens and the
        // timer never looks.
        bool visible = !expected;
        // The box has to be looked at while the form is open, since a child of a hidden form is
        // never visible.
        QTimer::singleShot(0, [&] {
            visible = duplex->isVisible();
            rig.form.reject();
        });
        rig.controller.spinFontDblClick();
        QCOMPARE(visible, expected);
    }
}

void PrintModeTest::winModeSetupIsAPrintDialogOverTheQPrinter() {
    testing::TempProfile profile;
    AppState state;
    state.baseFolder = profile.baseFolder();
    quarnell::testing::FakeMainView view(state);
    QTemporaryDir dir;
    QtPrinter printer(dir.filePath(QStringLiteral("setup.pdf")));
    CupsSpooler spooler;
    TPrinterXForm form(printer, view.window());
    // One QtPrinter fills both printer parameters. The count callback is empty because no job is
    // printed here.
    PrintController controller(state, view, printer, printer, spooler, form, [](std::uint16_t) {});
    QtPrinterSetup setup(printer);
    controller.setPrinterSetup(&setup);
    controller.fontSelectClick(5);

    QPrinter* dialogPrinter = nullptr;
    QString shown;
    QStringList buttons;
    QStringList ignoredOffered;
    // The dialog comes once the print server has answered (here at once).
    QTimer poll;
    // Looks again every 20 ms instead of once, and the cast passes over any other modal window
    // that comes up before the print dialog.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr) {
            shown = dialog->windowTitle();
            dialogPrinter = dialog->printer();
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isVisible()) buttons << button->text();
            // Nothing the job would ignore can be reached: copies, range, reverse.
            for (const char* name : {"copies", "gbPrintRange", "reverse", "collate", "duplex"})
                for (QWidget* widget : dialog->findChildren<QWidget*>(QString::fromLatin1(name)))
                    if (widget->isVisibleTo(dialog) || widget->parentWidget()->isVisibleTo(dialog))
                        ignoredOffered << name;
            // Everything is read before this: rejecting lets spinFontDblClick return, and the
            // dialog may be gone after that.
            dialog->reject();
            poll.stop();
        }
    });
    poll.start(20);
    controller.spinFontDblClick();
    QCOMPARE(shown, QStringLiteral("Printer Setup"));
    // Compares addresses: the dialog must work on the printer's own QPrinter, or the choices made
    // in it would not reach the jobs.
    QCOMPARE(dialogPrinter, &printer.qprinter());
    // A set-up dialog: it accepts with OK and offers nothing that says "Print".
    QVERIFY2(buttons.contains(QStringLiteral("OK")), qPrintable(buttons.join('|')));
    for (const QString& text : buttons) QVERIFY2(!text.contains(QStringLiteral("Print")), qPrintable(text));
    QVERIFY2(ignoredOffered.isEmpty(), qPrintable(ignoredOffered.join('|')));
    QVERIFY2(!buttons.join('|').contains(QStringLiteral("Options")), qPrintable(buttons.join('|')));
}

QTEST_MAIN(PrintModeTest)
#include "print_printcontroller_modes_test.moc"
