// The keys a handicapper types go to the report list: only a click on the
// mode arrows changes the print mode, the focus comes back to the list after
// a click on any of the window's buttons, and the mode name always shows the
// mode PRINT uses.
#include "app_Program.h"

#include "print/PrintModes.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/ReportListBox.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

namespace {

QPoint arrowAt(QSpinBox* box, QStyle::SubControl arrow) {
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.buttonSymbols = box->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = box->hasFrame();
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box).center();
}

void turnWheel(QWidget* widget, int delta) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// What a user types at the list, sent where the keys go.
void typeAtTheFocus() {
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Down})
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClicks(QApplication::focusWidget(), "a03");
}

}  // namespace

class AppMainFormFocusTest : public QObject {
    Q_OBJECT

    // The mode, its name and the arrows' position agree.
    static void checkMode(Program& p, int mode) {
        QCOMPARE(p.window->state.print.mode, mode);
        QCOMPARE(p.find<QLabel>("SpinFont")->text(),
                 fromCp437(PrintModeNames[static_cast<std::size_t>(mode)]));
        QCOMPARE(p.find<QSpinBox>("FontSelect")->value(), 7 - mode);
    }

private slots:
    void onlyAClickOnTheArrowsChangesTheMode() {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.form()));
        auto* arrows = p.find<QSpinBox>("FontSelect");
        auto* list = p.form().reportList();
        checkMode(p, 2);
        QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, arrowAt(arrows, QStyle::SC_SpinBoxUp));
        checkMode(p, 1);
        QCOMPARE(QApplication::focusWidget(), list);
        typeAtTheFocus();
        checkMode(p, 1);
        QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, arrowAt(arrows, QStyle::SC_SpinBoxDown));
        checkMode(p, 2);
        // Keys and the wheel that reach the arrows change nothing.
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_5})
            QTest::keyClick(arrows, key);
        turnWheel(arrows, 120);
        turnWheel(arrows, -240);
        checkMode(p, 2);
        QVERIFY2(p.window->messages.isEmpty(), qPrintable(p.window->messages.join("\n")));
    }

    void aClickOnAnyButtonHandsTheKeysBackToTheList() {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.form()));
        auto* list = p.form().reportList();
        for (const char* name : {"checkALL", "clearALL", "PrintButton", "PrintSimo", "options"}) {
            auto* button = p.find<QPushButton>(name);
            p.form().viewer()->setFocus();  // the keys were elsewhere
            QString seen;
            if (std::string_view(name) == "options") closeNextModal(seen);
            QTest::mouseClick(button, Qt::LeftButton);
            // The window's own focus: where its keys go once it is active again.
            QVERIFY2(p.form().focusWidget() == list, name);
            const int row = list->currentRow();
            QTest::keyClick(list, Qt::Key_Down);
            QVERIFY2(list->currentRow() != row || row == list->count() - 1, name);
            checkMode(p, 2);
        }
        // After the printer options of a mode (a click on its name) too.
        p.form().viewer()->setFocus();
        QString seen;
        closeNextModal(seen);
        QTest::mouseClick(p.find<QLabel>("SpinFont"), Qt::LeftButton);
        QCOMPARE(p.form().focusWidget(), list);
    }
};

QTEST_MAIN(AppMainFormFocusTest)
#include "app_mainform_focus_test.moc"
