// "SimoOpts": optimum never above maximum, steps of 4 within 32..64, values
// committed on OK only, and the key messages of the dialog itself.
#include "DialogFakes.h"
#include "schedule/qt/SimoOpts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

namespace {
// Looks the control up by its object name. A name that no child carries gives null, and the tests
// use the result unchecked, so these names must stay in step with the dialog.
QSpinBox* updown(QWidget* dialog, const char* name) {
    return dialog->findChild<QSpinBox*>(name);
}
QString panel(QWidget* dialog, const char* name) {
    return dialog->findChild<QLabel*>(name)->text();
}
// Sends a real mouse click to the button rather than calling accept, so the button's connection is
// tested too.
void clickOk(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
}
}  // namespace

// Each test has its own AppState and dialog. The up-downs are driven as controls, and the result
// is read from the pending values, the panels and, after closing, the state.
class DialogsSimoOptsTest : public QObject {
    Q_OBJECT

private slots:
    void startsFromTheStateAndKeepsOptimumAtMostMaximum() {
        AppState state;
        // The constructor already loads the state: the panels show 32 and 64 below without a call
        // of loadFromState.
        TSimoOpts dialog(state);
        QCOMPARE(dialog.windowTitle(), QString("SimoOpts"));
        QCOMPARE(dialog.size(), QSize(640, 480));
        QCOMPARE(panel(&dialog, "OptimumPanel"), QString("32"));
        QCOMPARE(panel(&dialog, "MaximumPanel"), QString("64"));
        QVERIFY(!dialog.twoUpChecked());
        QCOMPARE(dialog.findChild<QCheckBox*>("x2")->text(),
                 QString("Use 2-up format if it fits on a single page"));

        state.simoOptimum = 60;
        state.simoMaximum = 60;
        // Later changes of the state reach the dialog only through this call.
        dialog.loadFromState();
        // Optimum goes from 60 to 64 and would pass the maximum of 60, so it takes the maximum
        // along to 64, in the pending value, the panel and the up-down alike.
        updown(&dialog, "OptimumLines")->stepUp();
        QCOMPARE(dialog.pendingOptimum(), std::uint16_t(64));
        QCOMPARE(dialog.pendingMaximum(), std::uint16_t(64));
        QCOMPARE(panel(&dialog, "OptimumPanel"), QString("64"));
        QCOMPARE(panel(&dialog, "MaximumPanel"), QString("64"));
        QCOMPARE(updown(&dialog, "MaximumLines")->value(), 64);
        updown(&dialog, "OptimumLines")->stepUp();  // never beyond 64
        QCOMPARE(dialog.pendingOptimum(), std::uint16_t(64));

        state.simoOptimum = 48;
        state.simoMaximum = 64;
        dialog.loadFromState();
        // Six steps of 4 take the maximum from 64 to 40. From the fifth on, at 44, it is below the
        // optimum of 48 and pulls it down as well, so both end at 40.
        for (int i = 0; i < 6; ++i) updown(&dialog, "MaximumLines")->stepDown();
        QCOMPARE(dialog.pendingMaximum(), std::uint16_t(40));
        QCOMPARE(dialog.pendingOptimum(), std::uint16_t(40));
        QCOMPARE(panel(&dialog, "OptimumPanel"), QString("40"));
        QCOMPARE(updown(&dialog, "OptimumLines")->value(), 40);
        // Two steps reach 32; the other three must change nothing.
        for (int i = 0; i < 5; ++i) updown(&dialog, "MaximumLines")->stepDown();
        QCOMPARE(dialog.pendingMaximum(), std::uint16_t(32));
        QCOMPARE(dialog.pendingOptimum(), std::uint16_t(32));
        // Nothing of this reached the state.
        QCOMPARE(state.simoOptimum, std::uint16_t(48));
        QCOMPARE(state.simoMaximum, std::uint16_t(64));
    }

    // The 60 x 60 up-downs are all arrows: a click anywhere in the upper half
    // steps up, in the lower half down, and the arrows fill the face.
    void aClickOnTheFaceSteps() {
        AppState state;
        state.simoOptimum = 40;
        state.simoMaximum = 64;
        TSimoOpts dialog(state);
        dialog.show();
        // The geometry and the clicks below need a dialog that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSpinBox* box = updown(&dialog, "OptimumLines");
        QCOMPARE(box->geometry(), QRect(480, 60, 60, 60));
        // Asks the style for the same two arrow areas the control would draw, so the check holds
        // for what the user sees.
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QRect up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
        const QRect down =
            box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, box);
        // Each half of the face is 60 by 30; the limits leave a few pixels for a frame.
        QVERIFY2(up.width() >= 56 && up.height() >= 28,
                 qPrintable(QString("%1x%2").arg(up.width()).arg(up.height())));
        QVERIFY2(down.width() >= 56 && down.height() >= 28,
                 qPrintable(QString("%1x%2").arg(down.width()).arg(down.height())));
        // The height decides the direction: y 15 lies in the upper half and gives 44. The two
        // clicks at y 45 and 50 then go down to 40 and 36, at different x to show that the side
        // does not matter.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 15));
        QCOMPARE(dialog.pendingOptimum(), std::uint16_t(44));
        QCOMPARE(panel(&dialog, "OptimumPanel"), QString("44"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 45));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(dialog.pendingOptimum(), std::uint16_t(36));
    }

    void commitsOnOkOnly() {
        AppState state;
        TSimoOpts dialog(state);
        // whenModal has to be called before exec, which does not return until the dialog is
        // closed.
        whenModal([](QWidget* d) {
            updown(d, "OptimumLines")->stepUp();
            updown(d, "MaximumLines")->stepDown();
            d->findChild<QCheckBox*>("x2")->click();
            // Closing without OK drops the pending 36 and 60, so the state keeps 32 and 64.
            d->close();
        });
        dialog.loadFromState();
        dialog.exec();
        QCOMPARE(state.simoOptimum, std::uint16_t(32));
        QCOMPARE(state.simoMaximum, std::uint16_t(64));
        QVERIFY(!state.simoTwoUp);
        QVERIFY(dialog.twoUpChecked());  // the box keeps what the user left until the next opening

        // Second opening of the same dialog: loadFromState has put back the values and the box
        // left over from the first.
        whenModal([](QWidget* d) {
            QCOMPARE(panel(d, "OptimumPanel"), QString("32"));
            QCOMPARE(panel(d, "MaximumPanel"), QString("64"));
            QVERIFY(!d->findChild<QCheckBox*>("x2")->isChecked());
            // Two steps up give 40 and one step down gives 60. They do not meet, so OK commits
            // both just as they were set.
            updown(d, "OptimumLines")->stepUp();
            updown(d, "OptimumLines")->stepUp();
            updown(d, "MaximumLines")->stepDown();
            d->findChild<QCheckBox*>("x2")->click();
            clickOk(d);
        });
        dialog.loadFromState();
        dialog.exec();
        QCOMPARE(state.simoOptimum, std::uint16_t(40));
        QCOMPARE(state.simoMaximum, std::uint16_t(60));
        QVERIFY(state.simoTwoUp);
    }

    void keyEventsOfTheDialogItselfShowTheirMessages() {
        AppState state;
        TSimoOpts dialog(state);
        QStringList shown;
        dialog.setKeyMessageHook([&](const QString& text) { shown << text; });
        QTest::keyClick(&dialog, Qt::Key_A);
        // The parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(shown, (QStringList{"KEYDOWN", "KEYPRESS", "KEYUP"}));
        shown.clear();
        // Shift produces no character, so only the press and the release are reported.
        QTest::keyClick(&dialog, Qt::Key_Shift);
        QCOMPARE(shown, (QStringList{"KEYDOWN", "KEYUP"}));
    }

    // A key a focused control does not use travels up to the dialog; it shows
    // no message (Escape still closes the dialog).
    void keysOfItsControlsShowNoMessage() {
        AppState state;
        QWidget main;
        main.show();
        TSimoOpts dialog(state, &main);
        QStringList shown;
        dialog.setKeyMessageHook([&](const QString& text) { shown << text; });
        whenModal([&](QWidget* d) {
            for (const char* control : {"OptimumLines", "MaximumLines", "x2", "OK"}) {
                d->findChild<QWidget*>(control)->setFocus();
                // One key with a character, one that QDialog handles itself and one modifier. They
                // go to the widget that really has the focus, as a user's keys would.
                for (const Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Shift})
                    QTest::keyClick(QApplication::focusWidget(), key);
                QVERIFY2(shown.isEmpty(), control);
            }
            // Only the press is sent: QDialog closes on it, and a release would come after the
            // dialog is gone from the screen.
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(shown.isEmpty());
        });
        dialog.loadFromState();
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(DialogsSimoOptsTest)
#include "schedule_simoopts_test.moc"
