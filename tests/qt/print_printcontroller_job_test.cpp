// The print job of the checked reports and the print of the current view,
// through the canvas renderer on a recording printer.
#include "tests/qt/print_ControllerRig.h"
#include "tests/qt/print_TestClock.h"

#include <QtTest>

#include <algorithm>
#include <filesystem>

using namespace quarnell;

namespace {

// "ID: " at position 20.
const std::string IdLine = "Tampa Bay Downs    ID: 1234 old stamp text";
// The time comes from the fixed clock set in JobRig. A test appends the count in four digits, so
// count 0 gives a line ending in "14:03:09  0000". The text of IdLine from position 28 on, " old
// stamp text", must be gone: the stamp replaces it.
const std::string StampedIdLine = "Tampa Bay Downs    ID: 1234    3 14:03:09  ";

// A mode below 4 draws on the recording printer, so a test can read back the lines of the job. A
// report needs both a file from addReport and an entry in view.entries; neither makes the other.
struct JobRig : test::ControllerRig {
    JobRig() {
        state.print.mode = 2;  // WIN Portrait 7pt
        // With the real clock the stamp would change from run to run and never match
        // StampedIdLine.
        controller.setClock(test::wednesdayAfternoon);
    }
    // Ends every line with CR LF, the last one too; no lines at all give an empty file.
    void addReport(const std::string& tag, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        profile.write(tag, bytes);
    }
    std::vector<std::string> printed() const {
        std::vector<std::string> out;
        for (const test::DrawnText& text : printer.texts()) out.push_back(text.text);
        return out;
    }
    // Compares the whole line, trailing blanks included, so finding IdLine proves that the line
    // was printed without a stamp.
    bool printedLine(const std::string& line) const {
        const auto all = printed();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    // Gives the index of the first printed text that starts with the prefix, or -1 if there is
    // none.
    int printedIndex(const std::string& prefix) const {
        const auto all = printed();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace

// Each test builds its own JobRig, so no count, message or print file passes from one test to the
// next.
class PrintJobTest : public QObject {
    Q_OBJECT
private slots:
    void nothingCheckedDoesNothing();
    void countAt9999StampsZeroAndStoresItBeforePrinting();
    void reportsPrintInListOrder();
    void currentViewPrintsUnstampedAndUncounted();
    void printerErrorIsReportedNamingThePrinter();
    void printFileErrorEndsTheJobWithItsMessage();
};

void PrintJobTest::nothingCheckedDoesNothing() {
    JobRig rig;
    rig.addReport("A01Tam", {IdLine});
    rig.view.entries = {{"A01Tam", false}, {"", false}, {"X01Tam", false}};
    // A count other than 0 shows a reset as well as an increment.
    rig.state.printCount = 41;
    rig.controller.printButtonClick();
    QCOMPARE(int{rig.state.printCount}, 41);
    QVERIFY(rig.stored.empty());
    QVERIFY(rig.view.printButtonEnabled);
    QCOMPARE(rig.view.printCounter, QStringLiteral("    "));
    QVERIFY(rig.printer.calls.empty());
    QCOMPARE(rig.view.messages, std::vector<std::string>{NothingCheckedText});
    QVERIFY(rig.printFilesGone());
}

// The count has four digits, so the job after 9999 is number 0.
void PrintJobTest::countAt9999StampsZeroAndStoresItBeforePrinting() {
    JobRig rig;
    // Only the second line has "ID: " at position 20. The third has it at the start and must come
    // out unchanged.
    rig.addReport("A01Tam", {"TAMPA BAY DOWNS", IdLine, "ID: at the start stays"});
    // A print file left by an earlier job must neither stop this one nor survive it.
    rig.profile.write("Quarnell.PCL", "left over by an earlier failure");
    rig.view.entries = {{"A01Tam", true}};
    rig.state.printCount = 9999;
    rig.controller.printButtonClick();

    QCOMPARE(int{rig.state.printCount}, 0);
    QCOMPARE(rig.stored, std::vector<std::uint16_t>{0});
    QCOMPARE(rig.printFileAtStore, std::vector<bool>{false});
    QVERIFY(rig.printedLine(StampedIdLine + "0000"));
    QVERIFY(rig.printedLine("ID: at the start stays"));
    QVERIFY(rig.printedLine("TAMPA BAY DOWNS"));
    QCOMPARE(rig.view.printCounter, QStringLiteral("-OK-"));
    QVERIFY(rig.view.messages.empty());
    // The first thing the job does to the button is to disable it; the next check sees it enabled
    // again.
    QCOMPARE(rig.view.buttonHistory.front(), false);
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(rig.printFilesGone());

    // A second job on the same rig goes on from the stored 0, and the stamp keeps its leading
    // zeros: "0001".
    rig.controller.printButtonClick();
    QCOMPARE(int{rig.state.printCount}, 1);
    QVERIFY(rig.printedLine(StampedIdLine + "0001"));
}

void PrintJobTest::reportsPrintInListOrder() {
    JobRig rig;
    rig.addReport("A01Tam", {"first report"});
    rig.addReport("X01Aqu", {"unchecked report"});
    rig.addReport("E01Bel", {"third report"});
    // Checked in the order E01Bel, then A01Tam; a checked entry whose file is gone is skipped.
    rig.view.entries = {{"A01Tam", false}, {"X01Aqu", false}, {"B01Gone", false}, {"E01Bel", true}};
    rig.view.entries[0].checked = true;
    rig.view.entries[2].checked = true;
    rig.controller.printButtonClick();

    // This check has to come first: a missing report gives -1, which would pass the comparison
    // below.
    QVERIFY(rig.printedIndex("first report") >= 0);
    QVERIFY(rig.printedIndex("first report") < rig.printedIndex("third report"));
    QCOMPARE(rig.printedIndex("unchecked report"), -1);
    QCOMPARE(rig.view.printCounter, QStringLiteral("-OK-"));
    // The count goes up once for the job, not once for each of the two reports printed.
    QCOMPARE(int{rig.state.printCount}, 1);
}

void PrintJobTest::currentViewPrintsUnstampedAndUncounted() {
    JobRig rig;
    rig.profile.write("Help/A-Report.HLP", "HELP ON THE A REPORT\r\n" + IdLine + "\r\n");
    rig.state.currentViewPath = rig.profile.path("Help/A-Report.HLP");
    // The checked report must play no part: quickie prints what currentViewPath names.
    rig.view.entries = {{"A01Tam", true}};
    rig.state.printCount = 7;
    // Set beforehand, so that a counter blanked or marked as failed by quickie would show.
    rig.view.printCounter = QStringLiteral("-OK-");
    rig.controller.quickie();

    QVERIFY(rig.printedLine(IdLine));
    QVERIFY(rig.printedLine("HELP ON THE A REPORT"));
    QCOMPARE(int{rig.state.printCount}, 7);
    QVERIFY(rig.stored.empty());
    QCOMPARE(rig.view.printCounter, QStringLiteral("-OK-"));
    QCOMPARE(rig.view.buttonHistory, (std::vector<bool>{false, true}));
    QVERIFY(rig.printFilesGone());

    // A view whose file has gone prints nothing and says so, naming the file.
    rig.printer.clear();
    // The path stays in the state while its file is gone, as when a report is deleted while it is
    // in view.
    std::filesystem::remove(rig.state.currentViewPath);
    rig.controller.quickie();
    QCOMPARE(rig.view.messages, std::vector<std::string>{nothingInViewText(rig.state.currentViewPath)});
    QVERIFY(rig.view.messages[0].find(rig.state.currentViewPath) != std::string::npos);
    QVERIFY(rig.printer.calls.empty());
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(rig.printFilesGone());
}

void PrintJobTest::printerErrorIsReportedNamingThePrinter() {
    JobRig rig;
    rig.addReport("A01Tam", {IdLine});
    rig.view.entries = {{"A01Tam", true}};
    rig.printer.index = 1;  // "Laser"
    // The failure comes at the very start of the document, before a line can be drawn.
    rig.printer.failOnBeginDoc = true;
    rig.controller.printButtonClick();

    QCOMPARE(rig.view.messages.size(), std::size_t{1});
    QVERIFY2(rig.view.messages[0].find("\"Laser\"") != std::string::npos, rig.view.messages[0].c_str());
    QVERIFY(rig.view.printCounter != QStringLiteral("-OK-"));
    QCOMPARE(int{rig.state.printCount}, 0);  // the printer never had the job: not counted
    QVERIFY(rig.stored.empty());
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(rig.printFilesGone());
}

void PrintJobTest::printFileErrorEndsTheJobWithItsMessage() {
    JobRig rig;
    rig.addReport("A01Tam", {IdLine});
    // A directory under the name of the print file keeps the job from opening that file for
    // writing.
    std::filesystem::create_directory(rig.profile.path("Quarnell.PRN"));
    // The inner directory matters: an empty Quarnell.PRN could simply be removed and the job would
    // go on.
    std::filesystem::create_directory(rig.profile.path("Quarnell.PRN/keep"));
    rig.view.entries = {{"A01Tam", true}};
    rig.controller.printButtonClick();

    QCOMPARE(rig.view.messages.size(), std::size_t{1});
    QVERIFY2(rig.view.messages[0].find("Quarnell.PRN") != std::string::npos, rig.view.messages[0].c_str());
    QCOMPARE(rig.view.printCounter, QStringLiteral("    "));
    QCOMPARE(int{rig.state.printCount}, 0);
    // The error ends the job before the printer is called at all.
    QVERIFY(rig.printer.calls.empty());
    QVERIFY(rig.view.printButtonEnabled);
}

// Makes a main with a QApplication, which the widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(PrintJobTest)
#include "print_printcontroller_job_test.moc"
