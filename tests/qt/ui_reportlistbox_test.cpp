// The report list and the viewer: selection, movement, Backspace, type-ahead,
// the check buttons.
#include "app_TestDay.h"

#include "ui/qt/MainMemo.h"
#include "ui/qt/ReportListBox.h"

#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

#include <filesystem>

using namespace quarnell;
using namespace quarnell::testing;

class ShellListTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void geometryOfTheList();
    void clickingShowsTheReport();
    void movementKeysShowTheirReport();
    void pageKeysMoveAColumnSideways_data();
    void pageKeysMoveAColumnSideways();
    void spaceTogglesWithoutChangingTheView();
    void checkBoxClickTogglesAndSelects();
    void backspaceAlternates();
    void backspaceBeyondAShorterList();
    void typeAheadSelects();
    void checkAllAndClearAll();
    void cutTagShowsWholeAsToolTip();
    void vanishedReportIsNamed();

private:
    void clickRow(int row, bool onCheckBox = false);
    void key(Qt::Key k, const QString& text = {});
    QString viewerFirstLine() const { return window_->form->viewer()->toPlainText().section('\n', 0, 0); }

    std::unique_ptr<TempProfile> profile_;
    std::unique_ptr<StartedWindow> window_;
    ReportListBox* list_ = nullptr;
    qint64 now_ = 100000;
};

void ShellListTest::init() {
    profile_ = std::make_unique<TempProfile>();
    writeTestDayFile(*profile_);
    window_ = std::make_unique<StartedWindow>();
    QVERIFY(window_->messages.isEmpty());
    window_->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_->form.get()));
    list_ = window_->form->reportList();
    list_->setClock([this] { return now_; });
    list_->setFocus();
}

void ShellListTest::cleanup() {
    window_.reset();
    profile_.reset();
}

void ShellListTest::clickRow(int row, bool onCheckBox) {
    list_->scrollToItem(list_->item(row));
    const QRect rect = list_->visualItemRect(list_->item(row));
    const QPoint at = onCheckBox ? QPoint(rect.left() + 8, rect.center().y()) : rect.center() + QPoint(20, 0);
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, at);
}

void ShellListTest::key(Qt::Key k, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(list_, &press);
}

void ShellListTest::geometryOfTheList() {
    // 15 rows of 18 pixels in a column; row 15 opens the second column beside row 0.
    const QRect r0 = list_->visualItemRect(list_->item(0));
    const QRect r14 = list_->visualItemRect(list_->item(14));
    const QRect r15 = list_->visualItemRect(list_->item(15));
    QCOMPARE(r0.height(), 18);
    QCOMPARE(r14.top() - r0.top(), 14 * 18);
    QCOMPARE(r15.top(), r0.top());
    QVERIFY(r15.left() > r0.left());
    QVERIFY(list_->viewport()->height() >= 15 * 18);
    QVERIFY(list_->viewport()->height() < 16 * 18);
    QVERIFY(r15.right() <= list_->viewport()->width());  // two columns in view
}

void ShellListTest::clickingShowsTheReport() {
    clickRow(15);
    QCOMPARE(list_->selectedIndex(), 15);
    QCOMPARE(viewerFirstLine(), QString("\f@A01Tam"));
    QCOMPARE(window_->state.currentViewPath, profile_->path("A01Tam"));
    // Code page 437 box drawing shows as its glyphs.
    QVERIFY(window_->form->viewer()->toPlainText().contains(QString::fromUtf8("╔══╗")));
    clickRow(3);  // an empty entry: the viewer keeps the report
    QCOMPARE(list_->selectedIndex(), 3);
    QCOMPARE(viewerFirstLine(), QString("\f@A01Tam"));
    QCOMPARE(window_->state.currentViewPath, profile_->path("A01Tam"));
    // A click on the entry already selected shows its report again.
    clickRow(15);
    window_->form->wtfClickA();
    QCOMPARE(window_->state.currentViewPath, profile_->path("Help/A-Report.HLP"));
    clickRow(15);
    QCOMPARE(viewerFirstLine(), QString("\f@A01Tam"));
    QCOMPARE(window_->state.currentViewPath, profile_->path("A01Tam"));
}

void ShellListTest::movementKeysShowTheirReport() {
    QCOMPARE(list_->selectedIndex(), 0);
    key(Qt::Key_Down);
    QCOMPARE(list_->selectedIndex(), 1);
    QCOMPARE(viewerFirstLine(), QString("\f@E01Tam02"));
    key(Qt::Key_Right);  // the neighbouring column, same row
    QCOMPARE(list_->selectedIndex(), 16);
    QCOMPARE(viewerFirstLine(), QString("\f@A02Del"));
    key(Qt::Key_Left);
    QCOMPARE(list_->selectedIndex(), 1);
    key(Qt::Key_End);
    QCOMPARE(list_->selectedIndex(), 44);
    key(Qt::Key_Home);
    QCOMPARE(list_->selectedIndex(), 0);
    QCOMPARE(viewerFirstLine(), QString("\f@E01Tam01"));
}

// A column is 15 rows; the day fills three columns, the last one to row 44.
void ShellListTest::pageKeysMoveAColumnSideways_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("rows");
    const int down = Qt::Key_PageDown;
    const int up = Qt::Key_PageUp;
    QTest::newRow("from Home across every column")
        << 0 << QList<int>{down, down, down, down} << QList<int>{15, 30, 44, 44};
    QTest::newRow("keeps the row") << 1 << QList<int>{down, down, up} << QList<int>{16, 31, 16};
    QTest::newRow("back to the first entry") << 44 << QList<int>{up, up, up, up} << QList<int>{29, 14, 0, 0};
}

void ShellListTest::pageKeysMoveAColumnSideways() {
    QFETCH(int, from);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, rows);
    window_->form->setListEntries(window_->form->listEntries(), from);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        key(static_cast<Qt::Key>(keys[i]));
        QCOMPARE(list_->selectedIndex(), rows[i]);
        const std::string text = window_->form->listEntries()[static_cast<size_t>(rows[i])].text;
        if (!text.empty()) QCOMPARE(window_->state.currentViewPath, profile_->path(text));
    }
}

void ShellListTest::spaceTogglesWithoutChangingTheView() {
    clickRow(30);
    QCOMPARE(viewerFirstLine(), QString("\f@X01Tam"));
    QVERIFY(!window_->form->listEntries()[30].checked);
    key(Qt::Key_Space, " ");
    QVERIFY(window_->form->listEntries()[30].checked);
    QCOMPARE(list_->selectedIndex(), 30);
    key(Qt::Key_Space, " ");
    QVERIFY(!window_->form->listEntries()[30].checked);
    clickRow(31, true);  // a click on the check box toggles it too
    QVERIFY(window_->form->listEntries()[31].checked);
}

// A click on the check box marks the entry and also selects it and shows its
// report, like a click on the text.
void ShellListTest::checkBoxClickTogglesAndSelects() {
    QCOMPARE(list_->selectedIndex(), 0);
    clickRow(30, true);
    QVERIFY(window_->form->listEntries()[30].checked);
    QCOMPARE(list_->selectedIndex(), 30);
    QCOMPARE(viewerFirstLine(), QString("\f@X01Tam"));
    QCOMPARE(window_->state.currentViewPath, profile_->path("X01Tam"));
    clickRow(16, true);  // a checked report: unchecked and shown
    QVERIFY(!window_->form->listEntries()[16].checked);
    QCOMPARE(list_->selectedIndex(), 16);
    QCOMPARE(viewerFirstLine(), QString("\f@A02Del"));
    clickRow(16, true);  // the selected entry: only the mark changes
    QVERIFY(window_->form->listEntries()[16].checked);
    QCOMPARE(list_->selectedIndex(), 16);
}

void ShellListTest::backspaceAlternates() {
    AppState& state = window_->state;
    clickRow(1);
    // The first press goes back to the report shown before (the start's
    // first one) and records where the user was.
    key(Qt::Key_Backspace);
    QCOMPARE(list_->selectedIndex(), 0);
    QCOMPARE(viewerFirstLine(), QString("\f@E01Tam01"));
    QCOMPARE(state.backspaceMark, 1);
    QCOMPARE(state.backspaceTarget, -1);
    clickRow(16);
    key(Qt::Key_Backspace);
    QCOMPARE(list_->selectedIndex(), 1);
    QCOMPARE(viewerFirstLine(), QString("\f@E01Tam02"));
    key(Qt::Key_Backspace);
    QCOMPARE(list_->selectedIndex(), 16);
    QCOMPARE(viewerFirstLine(), QString("\f@A02Del"));
    key(Qt::Key_Backspace);
    QCOMPARE(list_->selectedIndex(), 1);
    QCOMPARE(state.backspaceMark, 16);
    QCOMPARE(state.backspaceTarget, 1);

    // A Backspace with nothing selected records -1: the one after it does not move.
    window_->form->setListEntries(window_->form->listEntries(), -1);
    key(Qt::Key_Backspace);  // back to 16, recording -1
    QCOMPARE(list_->selectedIndex(), 16);
    QCOMPARE(state.backspaceMark, -1);
    key(Qt::Key_Backspace);
    QCOMPARE(list_->selectedIndex(), 16);
    QCOMPARE(state.backspaceTarget, -1);
    QCOMPARE(state.backspaceMark, 16);
}

void ShellListTest::backspaceBeyondAShorterList() {
    clickRow(31);
    key(Qt::Key_Backspace);  // back to the first report
    QCOMPARE(list_->selectedIndex(), 0);
    QCOMPARE(window_->state.backspaceMark, 31);
    // The list rebuilt shorter: the recorded place no longer exists.
    std::vector<ListEntry> shorter = window_->form->listEntries();
    shorter.resize(16);
    window_->form->setListEntries(shorter, 15);
    key(Qt::Key_Backspace);
    QCOMPARE(list_->selectedIndex(), 15);
    QCOMPARE(viewerFirstLine(), QString("\f@E01Tam01"));  // unchanged
    QCOMPARE(window_->state.backspaceMark, 15);
    QCOMPARE(window_->state.backspaceTarget, 31);
    key(Qt::Key_Backspace);  // and the place recorded now works
    QCOMPARE(list_->selectedIndex(), 15);
    QCOMPARE(window_->state.backspaceTarget, 15);
}

void ShellListTest::typeAheadSelects() {
    key(Qt::Key_A, "a");
    QCOMPARE(list_->selectedIndex(), 15);
    QCOMPARE(viewerFirstLine(), QString("\f@A01Tam"));
    now_ += 200;
    key(Qt::Key_0, "0");
    now_ += 200;
    key(Qt::Key_2, "2");  // "a02" in one search text
    QCOMPARE(list_->selectedIndex(), 16);
    QCOMPARE(viewerFirstLine(), QString("\f@A02Del"));
    now_ += 600;  // more than half a second: a new search
    key(Qt::Key_X, "X");
    QCOMPARE(list_->selectedIndex(), 30);
    now_ += 100;
    key(Qt::Key_Q, "q");  // "Xq" matches nothing: nothing changes
    QCOMPARE(list_->selectedIndex(), 30);
    now_ += 500;  // exactly half a second also starts anew
    key(Qt::Key_E, "e");
    QCOMPARE(list_->selectedIndex(), 0);
    for (const char* c : {"0", "1", "t", "A", "M", "0", "2"}) {
        now_ += 100;
        key(Qt::Key_unknown, c);
    }
    QCOMPARE(list_->selectedIndex(), 1);
}

void ShellListTest::checkAllAndClearAll() {
    clickRow(3, true);  // an empty entry checked by a click
    QVERIFY(window_->form->listEntries()[3].checked);
    QTest::mouseClick(window_->form->findChild<QPushButton*>("checkALL"), Qt::LeftButton);
    for (const ListEntry& e : window_->form->listEntries()) QCOMPARE(e.checked, !e.text.empty());
    QTest::mouseClick(window_->form->findChild<QPushButton*>("clearALL"), Qt::LeftButton);
    for (const ListEntry& e : window_->form->listEntries()) QVERIFY(!e.checked);
    QCOMPARE(list_->selectedIndex(), 3);  // the buttons leave the selection where the click put it
}

// A tag of 15 characters is wider than a column at the list's font: hovering
// it shows the whole tag. A tag that fits, and a filler, show none.
void ShellListTest::cutTagShowsWholeAsToolTip() {
    window_->form->setListEntries({{"A01TamLONGTAG01", true}, {"E01Tam01", true}, {"", false}}, 0);
    QVERIFY(QFontMetrics(list_->font()).horizontalAdvance("A01TamLONGTAG01") >
            list_->visualItemRect(list_->item(0)).width());
    const QPoint at = list_->visualItemRect(list_->item(0)).center();
    QHelpEvent hover(QEvent::ToolTip, at, list_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list_->viewport(), &hover);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("A01TamLONGTAG01"));
    QToolTip::hideText();
    QCOMPARE(list_->item(1)->toolTip(), QString());
    QCOMPARE(list_->item(2)->toolTip(), QString());
}

// A report whose file was removed is named; the viewer keeps what it showed.
void ShellListTest::vanishedReportIsNamed() {
    std::filesystem::remove(profile_->path("A02Del"));
    clickRow(16);
    QCOMPARE(list_->selectedIndex(), 16);
    QCOMPARE(viewerFirstLine(), QString("\f@E01Tam01"));
    QCOMPARE(window_->state.currentViewPath, profile_->path("E01Tam01"));
    QCOMPARE(window_->messages.size(), 1);
    QVERIFY2(window_->messages[0].contains(QString::fromStdString("\"" + profile_->path("A02Del") + "\"")),
             qPrintable(window_->messages[0]));
    window_->messages.clear();
}

QTEST_MAIN(ShellListTest)
#include "ui_reportlistbox_test.moc"
