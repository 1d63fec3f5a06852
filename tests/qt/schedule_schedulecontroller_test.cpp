// "Print Simo Schedule" and "line spacing options".
#include "io/TextFile.h"
#include "print/qt/QtPrinter.h"
#include "schedule/SchedulePrint.h"
#include "schedule/qt/ScheduleController.h"
#include "schedule/qt/SimoOpts.h"
#include "tests/qt/print_ProgressWatch.h"
#include "tests/support/FakeMainView.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/RecordingSpooler.h"
#include "tests/support/TempProfile.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <filesystem>

using namespace quarnell;

namespace {

// Eight spaces, post time, race, track code at 20-22, distance; 40 characters.
std::string scheduleLine(int minutes, int race, const std::string& track) {
    char text[64];
    // Minutes count from 12:00, so 250 gives hour 12 + 250 / 60 = 16 and minute 250 % 60 = 10,
    // "16:10". The race takes two places even when it has one digit, which keeps the track code in
    // the same columns for race 1 and race 30.
    std::snprintf(text, sizeof text, "        %02d:%02d - %2d %s  -  8.5f", 12 + minutes / 60, minutes % 60,
                  race, track.c_str());
    std::string line = text;
    // With a three-letter track the text is 31 characters long, so nine blanks fill it up to the
    // fixed width.
    line.resize(40, ' ');
    return line;
}

// Compares whole words exactly and takes the first hit. A smaller result lies higher on the page;
// -1 means the word is not there.
double wordTop(const test::PdfPage& page, const std::string& text) {
    for (const test::PdfWord& word : page.words) {
        if (word.text == text) return word.yMin;
    }
    return -1;
}

// The printed line whose first word is `first` ("" when there is none).
std::string lineStartingWith(const test::PdfPage& page, const std::string& first) {
    // The first hit decides the line, so callers pass a word that stands once on the page, such as
    // a post time.
    const double top = wordTop(page, first);
    return top < 0 ? std::string() : test::lineAt(page, top);
}

// The order of the members matters: view and simoOpts are built on state, and simoOpts also on the
// view's window, so each must follow what it uses. Destruction runs the other way round.
struct ScheduleRig {
    testing::TempProfile profile;
    AppState state;
    quarnell::testing::FakeMainView view{state};
    TSimoOpts simoOpts{state, view.window()};
    test::RecordingSpooler spooler;

    ScheduleRig() {
        state.baseFolder = profile.baseFolder();
        // Tam and Aqu alternate; Bel has one race.
        for (int race = 1; race <= 60; ++race) {
            // Races run four minutes apart. Odd numbers go to Tam and even ones to Aqu, and (race
            // + 1) / 2 numbers each track from 1 to 30: 59 becomes Tam race 30 at 15:56, 60
            // becomes Aqu race 30 at 16:00.
            state.scheduleLines.push_back(scheduleLine(race * 4, (race + 1) / 2, race % 2 ? "Tam" : "Aqu"));
        }
        state.scheduleLines.push_back(scheduleLine(250, 1, "Bel"));
        // The last three letters of a report name are the track code found in the schedule lines.
        // Aqu is left unchecked so that a print has something to leave out, and the nameless entry
        // must not select anything.
        view.entries = {{"A01Tam", true}, {"X01Aqu", false}, {"", false}, {"E01Bel", true}};
        profile.write("A01Tam", "TAMPA BAY DOWNS\r\n");
        view.showInViewer(profile.path("A01Tam"));
        // Showing the first report above was itself a load; starting again from zero leaves only
        // the loads a print causes.
        view.viewerLoads = 0;
    }
    // Changes the box alone, without OK, so state.simoTwoUp is not set here.
    void setTwoUp(bool on) { simoOpts.findChild<QCheckBox*>(QStringLiteral("x2"))->setChecked(on); }
};

}  // namespace

// Each test builds its own rig, so no checked entry, message or file carries over to the next one.
// Qt Test pairs the _data slot with its test by name and runs that test once for each row.
class ScheduleTest : public QObject {
    Q_OBJECT
private slots:
    void printsTheCheckedTracksToPdf();
    void viewerKeepsTheScheduleWhenThePreviousFileIsGone();
    void nothingSelectedPrintsNothing();
    void printerErrorIsReportedNamingThePrinter();
    void printShowsProgressAndCancelStopsIt();
    void twoUpFollowsTheBoxWhenTwoPagesFit_data();
    void twoUpFollowsTheBoxWhenTwoPagesFit();
    void optionsLoadsTheStateAndShowsTheDialog();
};

void ScheduleTest::printsTheCheckedTracksToPdf() {
    ScheduleRig rig;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("schedule.pdf"));
    QtPrinter printer(pdf);
    // One printer object fills both printer parameters, here and in the other tests, so everything
    // a job does ends up in the same place.
    ScheduleController controller(rig.state, rig.view, printer, printer, rig.spooler, rig.simoOpts);
    controller.printSimoClick();
    QVERIFY(rig.view.messages.empty());

    // The file holds the 30 Tam races and the Bel race, in schedule order.
    const std::vector<std::string> written = readAllLines(controller.schedulePath());
    QCOMPARE(written.size(), std::size_t{31});
    QCOMPARE(written.front(), rig.state.scheduleLines[0]);
    QCOMPARE(written.back(), rig.state.scheduleLines.back());
    QCOMPARE(rig.state.scheduleLines.size(), std::size_t{61});  // the list in memory stays whole

    const std::vector<test::PdfPage> pages = test::readPdfText(pdf.toStdString());
    QCOMPARE(pages.size(), std::size_t{1});  // 31 lines fit the optimum of 32
    QCOMPARE(lineStartingWith(pages[0], "Wed"), std::string("Wed 28-Nov-1973"));
    // The schedule line has two blanks before a one-digit race and on both sides of the second
    // dash; the text read back from the PDF has single ones.
    QCOMPARE(lineStartingWith(pages[0], "12:04"), std::string("12:04 - 1 Tam - 8.5f"));
    QCOMPARE(lineStartingWith(pages[0], "15:56"), std::string("15:56 - 30 Tam - 8.5f"));
    QCOMPARE(lineStartingWith(pages[0], "16:10"), std::string("16:10 - 1 Bel - 8.5f"));
    QCOMPARE(lineStartingWith(pages[0], "12:08"), std::string());  // Aqu is not checked
    // The heading stands above the first line.
    QVERIFY(wordTop(pages[0], "Wed") < wordTop(pages[0], "12:04"));

    // Shown while printing, then the previous file again.
    QCOMPARE(rig.view.viewerLoads, 2);
    QCOMPARE(rig.view.viewerFile, rig.profile.path("A01Tam"));
}

void ScheduleTest::viewerKeepsTheScheduleWhenThePreviousFileIsGone() {
    ScheduleRig rig;
    test::RecordingPrinter printer;
    ScheduleController controller(rig.state, rig.view, printer, printer, rig.spooler, rig.simoOpts);
    // The file goes away after it was shown and before the print, so there is nothing to return to
    // once the job is done. That is no error: the job still ends normally and no message appears.
    std::filesystem::remove(rig.profile.path("A01Tam"));
    controller.printSimoClick();
    QVERIFY(rig.view.messages.empty());
    QCOMPARE(printer.count(test::PrinterCall::Kind::EndDoc), 1);
    QCOMPARE(rig.view.viewerFile, controller.schedulePath());
    QCOMPARE(rig.view.viewerLines.size(), std::size_t{31});

    // Nothing shown yet at all.
    rig.state.currentViewPath.clear();
    // A second print, now with no earlier path recorded, must end the same way.
    controller.printSimoClick();
    QVERIFY(rig.view.messages.empty());
    QCOMPARE(rig.view.viewerFile, controller.schedulePath());
}

void ScheduleTest::nothingSelectedPrintsNothing() {
    ScheduleRig rig;
    test::RecordingPrinter printer;
    ScheduleController controller(rig.state, rig.view, printer, printer, rig.spooler, rig.simoOpts);
    // Tam has races but is not checked, while Sar is checked but has no race in the schedule. A
    // checked entry alone is therefore not enough to start a job.
    rig.view.entries = {{"A01Tam", false}, {"X01Sar", true}};
    controller.printSimoClick();
    // Not even BeginDoc may be reached, since the lines are counted out before the printer is
    // touched.
    QVERIFY(printer.calls.empty());
    QCOMPARE(rig.view.messages, std::vector<std::string>{NothingScheduledText});
    QCOMPARE(rig.view.viewerFile, controller.schedulePath());  // the empty schedule stays
    QVERIFY(rig.view.viewerLines.empty());
    QVERIFY(readAllLines(controller.schedulePath()).empty());
}

void ScheduleTest::printerErrorIsReportedNamingThePrinter() {
    ScheduleRig rig;
    test::RecordingPrinter printer;
    printer.index = 1;  // "Laser"
    // The job fails at its very start, after the schedule file was written and shown.
    printer.failOnBeginDoc = true;
    ScheduleController controller(rig.state, rig.view, printer, printer, rig.spooler, rig.simoOpts);
    controller.printSimoClick();
    QCOMPARE(rig.view.messages.size(), std::size_t{1});
    QVERIFY2(rig.view.messages[0].find("\"Laser\"") != std::string::npos, rig.view.messages[0].c_str());
    QCOMPARE(rig.view.viewerFile, controller.schedulePath());  // what did not print stays in view
}

void ScheduleTest::printShowsProgressAndCancelStopsIt() {
    ScheduleRig rig;
    // With all three tracks checked the whole list of 61 lines is printed, not just the 31 of the
    // other tests.
    rig.view.entries = {{"A01Tam", true}, {"X01Aqu", true}, {"E01Bel", true}};
    rig.state.simoMaximum = 32;  // 61 lines: two sheets
    test::RecordingPrinter printer;
    printer.index = 1;                                        // "Laser"
    printer.deliveryPath = rig.profile.path("schedule.pdf");  // handed over through the spooler
    ScheduleController controller(rig.state, rig.view, printer, printer, rig.spooler, rig.simoOpts);
    {
        bool optionsShown = false;
        // The callback runs while the job's progress dialog is up and tries both schedule commands
        // from inside the running job. The first argument leaves Cancel alone; the watch further
        // down passes true to have it pressed.
        test::ProgressWatch watch(false, [&] {
            // The schedule commands wait for the job.
            controller.printSimoClick();
            // Armed before optionsClick because an opened dialog would block there. If it did
            // open, its event loop would run this, note the fact and close it again, so the test
            // fails instead of hanging.
            QTimer::singleShot(0, [&] {
                optionsShown = QApplication::activeModalWidget() == &rig.simoOpts;
                rig.simoOpts.reject();
            });
            controller.optionsClick();
        });
        controller.printSimoClick();
        QCOMPARE(watch.objectName, QStringLiteral("PrintProgress"));
        QVERIFY2(watch.sawLabelContaining(QStringLiteral("Printing on \"Laser\" ...\nSheet 2")),
                 qPrintable(watch.labels.join('|')));
        // The hand-over is shown in the same dialog.
        QCOMPARE(watch.labels.back(), QStringLiteral("Sending the job to \"Laser\" ..."));
        QCOMPARE(watch.objectName, QStringLiteral("PrintProgress"));
        QCOMPARE(rig.spooler.sent.size(), std::size_t{1});
        QVERIFY(rig.spooler.sent[0].format == DocumentFormat::Pdf);
        // The delivery file is gone once the spooler has taken the job.
        QVERIFY(!rig.profile.exists("schedule.pdf"));
        QVERIFY(!optionsShown);
        // A second BeginDoc would mean that the print tried from the callback had got through.
        QCOMPARE(printer.count(test::PrinterCall::Kind::BeginDoc), 1);
        QVERIFY(rig.view.messages.empty());
        QCOMPARE(rig.view.viewerFile, rig.profile.path("A01Tam"));
    }
    // The finished job recorded a NewPage and an EndDoc of its own; without clearing them the
    // counts below would mix both jobs.
    printer.clear();
    test::ProgressWatch cancelling(true);
    controller.printSimoClick();
    QVERIFY(cancelling.cancelPressed);
    QCOMPARE(rig.view.messages, std::vector<std::string>{"The job for \"Laser\" was cancelled."});
    // Cancel takes effect before the second sheet is begun, yet the document is still closed: one
    // EndDoc goes with the one abort.
    QCOMPARE(printer.count(test::PrinterCall::Kind::NewPage), 0);
    QCOMPARE(printer.count(test::PrinterCall::Kind::EndDoc), 1);
    QCOMPARE(printer.aborts, 1);
    QCOMPARE(rig.spooler.sent.size(), std::size_t{1});         // nothing more was sent
    QCOMPARE(rig.view.viewerFile, controller.schedulePath());  // what did not print stays in view
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void ScheduleTest::twoUpFollowsTheBoxWhenTwoPagesFit_data() {
    QTest::addColumn<bool>("x2");
    QTest::addColumn<int>("maximum");
    // newPages counts the sheets after the first, so 0 means a single sheet. rightHalfHeadings is
    // 1 only where a second page is placed beside the first.
    QTest::addColumn<int>("newPages");
    QTest::addColumn<int>("rightHalfHeadings");
    // 61 lines: two pages of 32 within a maximum of 32; one page of 64 within 64.
    QTest::newRow("two pages, x2 checked: one sheet") << true << 32 << 0 << 1;
    QTest::newRow("two pages, x2 unchecked: two sheets") << false << 32 << 1 << 0;
    QTest::newRow("one page: x2 has nothing to do") << true << 64 << 0 << 0;
}

void ScheduleTest::twoUpFollowsTheBoxWhenTwoPagesFit() {
    // The names and types fetched here must match the columns added in the _data slot.
    QFETCH(bool, x2);
    QFETCH(int, maximum);
    QFETCH(int, newPages);
    QFETCH(int, rightHalfHeadings);
    ScheduleRig rig;
    rig.view.entries = {{"A01Tam", true}, {"X01Aqu", true}, {"E01Bel", true}};
    rig.state.simoMaximum = static_cast<std::uint16_t>(maximum);
    rig.setTwoUp(x2);  // read as the user left it, confirmed or not
    test::RecordingPrinter printer;
    ScheduleController controller(rig.state, rig.view, printer, printer, rig.spooler, rig.simoOpts);
    controller.printSimoClick();
    QCOMPARE(printer.count(test::PrinterCall::Kind::NewPage), newPages);
    int right = 0;
    for (const test::DrawnText& text : printer.texts()) {
        // The heading is drawn once per page, so its text alone would also match the left half.
        // The exact x picks out the one at the right.
        if (text.text == rig.view.raceDate && text.x == printer.pageWidth() / 2 + 525) ++right;
    }
    QCOMPARE(right, rightHalfHeadings);
}

void ScheduleTest::optionsLoadsTheStateAndShowsTheDialog() {
    ScheduleRig rig;
    test::RecordingPrinter printer;
    ScheduleController controller(rig.state, rig.view, printer, printer, rig.spooler, rig.simoOpts);
    // Set after the rig built its dialog with the earlier values, so 48 and 56 can only show up
    // below if optionsClick loads the state again.
    rig.state.simoOptimum = 48;
    rig.state.simoMaximum = 56;
    bool shownModal = false;
    // optionsClick does not return while the dialog is open, so the look at it and the closing are
    // queued beforehand.
    QTimer::singleShot(0, [&] {
        shownModal = QApplication::activeModalWidget() == &rig.simoOpts;
        rig.simoOpts.reject();
    });
    controller.optionsClick();
    QVERIFY(shownModal);
    // The pending values can still be read after the dialog was rejected. The braces widen them to
    // int, because QCOMPARE wants the same type on both sides.
    QCOMPARE(int{rig.simoOpts.pendingOptimum()}, 48);
    QCOMPARE(int{rig.simoOpts.pendingMaximum()}, 56);
}

QTEST_MAIN(ScheduleTest)
#include "schedule_schedulecontroller_test.moc"
