// Finding and scratching in the real window: Ctrl+F in the viewer highlights
// the matches and scrolls to them, a hit of the day-wide find opens its report
// at the line, the watch mark shows in the report list, and a scratch
// confirmed in its dialog leaves the reports and checks only those changed.
#include "app_TestDay.h"

#include "app/qt/ProgramWindows.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"
#include "print/qt/QtPrinter.h"
#include "scratch/DayScratch.h"
#include "tests/support/OddsLines.h"
#include "tests/support/RecordingSpooler.h"
#include "ui/qt/DayFindDialog.h"
#include "ui/qt/FindBar.h"
#include "ui/qt/FindController.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/ReportListBox.h"
#include "ui/qt/ScratchController.h"
#include "ui/qt/ScratchDialogs.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

namespace {

using quarnell::testing::oddsEntry;
using quarnell::testing::oddsHeader;

std::string oddsTable() {
    return oddsHeader() + "\r\n" + oddsEntry(1, "Gold Rush", " 1.0", " 2.0") + "\r\n" +
           oddsEntry(2, "Sea Biscuit", " 2.0", " 1.0") + "\r\n" + oddsEntry(3, "Golden Boy", " 3.0", " 3.0") +
           "\r\nend of table\r\n";
}

// A day whose performance report is long: its one "Sea Biscuit" and its two
// "Gold Rush" stand far down, out of the first view.
std::string dayText() {
    std::string e = "\f@E01Tam01\r\n";
    for (int i = 2; i <= 300; ++i) {
        if (i == 150) {
            e += "block of Gold Rush, by Sea Biscuit\r\n";
        } else if (i == 260) {
            // Written in capitals so that finding it by "gold rush" shows that case is ignored.
            e += "GOLD RUSH again\r\n";
        } else {
            e += "performance line " + std::to_string(i) + "\r\n";
        }
    }
    return "heading\r\n" + e + "\f@A01Tam\r\n" + oddsTable() + "\f@X01Tam\r\n" + oddsTable() +
           "\f@A02Del\r\nDel A report\r\n\f@X02Del\r\nDel X report\r\n";
}

// Runs the real main window on a profile of its own. The controllers in ProgramWindows are built
// on the window's state and form, the printer and the spooler, so those have to exist first and
// outlast them.
struct Program {
    TempProfile profile;
    std::unique_ptr<StartedWindow> window;
    std::unique_ptr<QtPrinter> printer;
    test::RecordingSpooler spooler;
    std::unique_ptr<ProgramWindows> windows;

    explicit Program(const std::string& watched = {}) {
        // The day and the watch list must be on disk before StartedWindow is built, as no later
        // step here loads them. Without a watched name no list is written.
        profile.write("Data/Quarnell.DAT", encodeTestDay(dayText(), kTestRaceDay));
        if (!watched.empty()) profile.write(WatchListFile, watched + "\r\n");
        window = std::make_unique<StartedWindow>();
        printer = std::make_unique<QtPrinter>(QString::fromStdString(profile.profileFolder() + "out.pdf"));
        windows = std::make_unique<ProgramWindows>(window->state, *window->form, *printer, spooler);
        window->form->show();
        // The tests look at focus, visibility and scroll positions, which mean little until the
        // window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window->form.get()));
    }
    ~Program() {
        // Controllers go before the window they work on. Doing it by hand also ends the window
        // while the printer and spooler are still there; by member order those two would go first.
        windows.reset();
        window.reset();
    }
    TMainForm& form() { return *window->form; }
    ReportListBox& list() { return *form().reportList(); }
    MainMemo& viewer() { return *form().viewer(); }
    // Looks the row up by its text, as the list's order is not that of the day file; -1 when no
    // entry has that text.
    int row(const std::string& tag) {
        for (int r = 0; r < list().count(); ++r)
            if (list().entryText(r) == tag) return r;
        return -1;
    }
    void select(const std::string& tag) {
        list().setCurrentRow(row(tag));
        list().setFocus();
    }
    QAction* action(const char* name) {
        // findChild searches at all depths, so it does not matter which menu holds the action.
        return form().menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
};

}  // namespace

// Each test builds its own Program, so scratches, marks and watch lists do not carry over. Steps
// inside a modal dialog are queued with a zero timer before the action is triggered: trigger()
// blocks until the dialog closes, and the dialog's own event loop runs the timer.
class FindControllerTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlFHighlightsAndScrollsAndEscGoesBackToTheList() {
        Program p;
        p.select("E01Tam01");
        // Both matches lie below the first view, so a scroll position above 0 later on can come
        // from the find alone.
        QCOMPARE(p.viewer().verticalScrollBar()->value(), 0);
        // The key goes to the list, not the viewer: the shortcut has to work from there, and Esc
        // has to bring the focus back there.
        QTest::keyClick(&p.list(), Qt::Key_F, Qt::ControlModifier);
        FindBar& bar = p.windows->findController().viewerBar();
        QVERIFY(bar.isVisible());
        QTest::keyClicks(bar.box(), "gold rush");
        QCOMPARE(bar.matches().size(), std::size_t{2});
        // Both matches are highlighted as extra selections, while the text cursor selects the
        // current one.
        QCOMPARE(p.viewer().extraSelections().size(), 2);
        QCOMPARE(p.viewer().textCursor().selectedText(), QStringLiteral("Gold Rush"));
        QCOMPARE(p.viewer().textCursor().blockNumber(), 149);
        QVERIFY(p.viewer().verticalScrollBar()->value() > 0);
        // F3 steps from match 0 to match 1, and Shift+F3 steps back.
        QTest::keyClick(bar.box(), Qt::Key_F3);
        QCOMPARE(bar.current(), 1);
        QCOMPARE(p.viewer().textCursor().selectedText(), QStringLiteral("GOLD RUSH"));
        QTest::keyClick(bar.box(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(bar.current(), 0);
        QTest::keyClick(bar.box(), Qt::Key_Escape);
        QVERIFY(!bar.isVisible());
        QVERIFY(p.viewer().extraSelections().isEmpty());
        QVERIFY(p.list().hasFocus());
    }

    void theScratchEditorHasItsFindBar() {
        Program p;
        p.select("A01Tam");
        // Results are copied out, because the checks after trigger() run when the editor has
        // already closed.
        std::size_t matches = 0;
        bool closedToMemo = false;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(editor != nullptr);
            FindBar& bar = p.windows->findController().editorBar();  // made with the editor
            auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("EditMemo"));
            QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);
            QTest::keyClicks(bar.box(), "GOLD");
            matches = bar.matches().size();
            QTest::keyClick(bar.box(), Qt::Key_Escape);
            // Esc in the find bar must close the bar alone: the editor stays open and its memo has
            // the focus again.
            closedToMemo = !bar.isVisible() && editor->focusWidget() == memo && editor->isVisible();
            editor->reject();
        });
        p.form().findChild<QAction*>(QStringLiteral("MenuEdit"))->trigger();
        QCOMPARE(matches, std::size_t{2});  // Gold Rush and Golden Boy
        QVERIFY(closedToMemo);
    }

    void aDayWideHitOpensItsReportAtTheLine() {
        Program p;
        // This report has no hit, so the selection has to change when the hit is opened.
        p.select("A02Del");
        p.action("FindInDay")->trigger();
        DayFindDialog& dialog = p.windows->findController().dayFind();
        QVERIFY(dialog.isVisible());
        // The spy is in place before Return starts the search, so the signal cannot be missed. The
        // hits are read after it has arrived.
        QSignalSpy finished(&dialog, &DayFindDialog::searchFinished);
        dialog.box()->setText(QStringLiteral("SEA biscuit"));
        QTest::keyClick(dialog.box(), Qt::Key_Return);
        QVERIFY(finished.wait(5000));
        QTreeWidget* hits = dialog.hitList();
        QCOMPARE(hits->topLevelItemCount(), 3);  // E01Tam01 line 150, A01Tam and X01Tam line 4
        QCOMPARE(hits->topLevelItem(0)->text(0), QStringLiteral("E01Tam01"));
        QCOMPARE(hits->topLevelItem(0)->text(1), QStringLiteral("150"));
        hits->setCurrentItem(hits->topLevelItem(0));
        QTest::keyClick(hits, Qt::Key_Return);
        QCOMPARE(p.list().entryText(p.list().selectedIndex()), std::string("E01Tam01"));
        QCOMPARE(p.window->state.currentViewPath, p.profile.path("E01Tam01"));
        QCOMPARE(p.viewer().textCursor().blockNumber(), 149);
        QCOMPARE(p.viewer().textCursor().selectedText(), QStringLiteral("Sea Biscuit"));
        QVERIFY(p.viewer().verticalScrollBar()->value() > 0);
        dialog.close();
    }

    void theWatchMarkShows() {
        Program p("Sea Biscuit");
        FindController& find = p.windows->findController();
        // The marks come some time after the window has started, hence the waiting checks.
        QTRY_VERIFY(find.marked().count("A01Tam") != 0);
        const QColor mark = QColor::fromRgba(FindController::WatchMark);
        QTRY_COMPARE(p.list().item(p.row("A01Tam"))->background().color(), mark);
        // The E report has the name in a plain text line, not in an odds table, and is marked all
        // the same.
        QCOMPARE(p.list().item(p.row("E01Tam01"))->background().color(), mark);
        // A report without the name has no background brush set at all, not just another colour.
        QVERIFY(p.list().item(p.row("A02Del"))->background().style() == Qt::NoBrush);
        QCOMPARE(p.list().size(), QSize(270, 300));  // the list's geometry stays
    }

    void aConfirmedScratchLeavesEveryReportAndChecksThoseChanged() {
        Program p;
        p.select("A01Tam");
        p.viewer().setFocus();
        // The name to scratch is not typed anywhere: the dialog must take it from the line the
        // cursor is on.
        QTextCursor cursor(p.viewer().document()->findBlockByNumber(2));  // Gold Rush's entry line
        p.viewer().setTextCursor(cursor);
        ScratchDialog& dialog = p.windows->scratchController().dialog();
        int rows = 0;
        QTimer::singleShot(0, [&] {
            rows = dialog.lineList()->topLevelItemCount();
            QVERIFY(dialog.okButton()->isEnabled());
            dialog.okButton()->click();
        });
        p.action("ScratchHorse")->trigger();
        QCOMPARE(rows, 2);  // A01Tam and X01Tam; the E report has it in no odds table
        QCOMPARE(dialog.nameBox()->text(), QStringLiteral("Gold Rush"));
        for (const char* tag : {"A01Tam", "X01Tam"}) {
            const std::string report = p.profile.read(tag);
            QVERIFY(report.find("Gold Rush") == std::string::npos);
            // Golden Boy begins with the same four letters and must survive the scratch.
            QVERIFY(report.find("Golden Boy") != std::string::npos);
        }
        QVERIFY(p.viewer().toPlainText().indexOf(QStringLiteral("Gold Rush")) < 0);  // shown again
        p.action("CheckScratched")->trigger();
        // Goes through all entries, so a report that was checked before and had no scratch must
        // now be unchecked.
        for (const ListEntry& e : p.form().listEntries())
            QCOMPARE(e.checked, e.text == "A01Tam" || e.text == "X01Tam");
        const DayScratches list = readScratchList(p.profile.path(ScratchListFile));
        // Two reports changed, but it is one horse: the list on disk holds a single scratch, under
        // the day's race date.
        QCOMPARE(list.scratches.size(), std::size_t{1});
        QCOMPARE(list.raceDate, p.window->state.raceDate);
    }
};

QTEST_MAIN(FindControllerTest)
#include "ui_findcontroller_test.moc"
