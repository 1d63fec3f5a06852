// The start-up chain and the close of the main window on a temporary profile.
#include "app_TestDay.h"

#include "state/InstallFiles.h"
#include "data/Decoder.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/IoFaults.h"
#include "tools/sample/SampleDay.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/ReportListBox.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <filesystem>
#include <optional>
#include <set>

using namespace quarnell;
using namespace quarnell::testing;
namespace fs = std::filesystem;

// Runs the start chain and the close of the main window against a throwaway profile folder and
// checks what they leave behind. A test first writes the files it needs into a TempProfile, then
// constructs a StartedWindow, which runs the chain and collects its messages. The order matters,
// since the start reads what lies on disk at that moment. A completedSteps() of 14 means the whole
// chain ran, while a smaller number tells after which step it stopped. Closing tests then call
// close() and compare the joined day text and the settings file with what was there before.
class ShellStartTest : public QObject {
    Q_OBJECT
private slots:
    void startWithoutDayFile();
    void startWithDayFile();
    void settingsAndCountersComeFromTheirFiles();
    void generatedDayInBlocksOf15();
    void missingHelpFolderStopsTheChain();
    void missingFoldersStopTheChainAtTheirStep();
    void shortDayFileIsNamed();
    void cutDayFileIsToldAndItsBlocksShown();
    // QtTest takes the _data suffix as the table for the test of the same name, which then runs
    // once for each row.
    void noFileAtTheDayFileKeepsTheDayBefore_data();
    void noFileAtTheDayFileKeepsTheDayBefore();
    void unwritableLauncherDoesNotStopTheChain();
    void unwritableDayTextStillShowsTheRaceDate();
    void closingJoinsTheDayBack();
    void failingCloseKeepsTheWindowOpen();
    void failedSplitThenCloseKeepsTheDayText();
    void builtInTextsAreRestoredAtEveryStart();
    void startAndCloseSayWhatTheyDo();
    void progressTextsCarryTheCounts();
    void unreadableIdOrCounterIsToldAndTheStartGoesOn();
    void unreadSettingsAreNotWrittenAtClose();
    void missingExecLetsTheSecondCloseGo();
    void plantedLinksAreNeverFollowed();
};

// A profile without a day file is still a good start: all 14 steps run without a message, and the
// built-in files and default labels appear.
void ShellStartTest::startWithoutDayFile() {
    TempProfile profile;
    profile.write("Quarnell.INI", "");  // not obsolete: only the profile folder's copy is
    // The unnamed stream closes at the end of the statement, so the old link is on disk before the
    // start, which has to remove it.
    std::ofstream(profile.profileFolder() + "QUARNELL.LNK") << "old";
    StartedWindow w;
    TMainForm& form = *w.form;

    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    QCOMPARE(form.completedSteps(), 14);
    QVERIFY(form.windowTitle().endsWith("        Build :  1468363032"));
    QVERIFY(form.windowTitle().startsWith(QCoreApplication::applicationFilePath()));
    QCOMPARE(form.findChild<QLabel*>("IDlabel")->text(), QString("  0000  "));
    QCOMPARE(form.findChild<QLabel*>("RaceDate")->text(), QString("Race Date"));
    // Found as a plain QWidget and read through its "text" property, so the test does not depend
    // on the widget's class. Without a counter file the text is four blanks, not "0000".
    QCOMPARE(form.findChild<QWidget*>("PrintCounter")->property("text").toString(), QString("    "));
    // Mode 2 stands at position 5 here, and mode 5 at position 2 in
    // settingsAndCountersComeFromTheirFiles: in both cases the two numbers add up to 7.
    QCOMPARE(form.findChild<QSpinBox*>("FontSelect")->value(), 5);  // mode 2 by default
    QVERIFY(!form.findChild<QPushButton*>("SaveButton")->isEnabled());

    // The start writes the default settings itself when there is no file. The comparison is byte
    // for byte, so the CR LF after each line, the last one included, is part of the format.
    QCOMPARE(profile.read("Exec/Quarnell.OPT"),
             std::string("0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n27\r\n"));
    // Exact sizes, so a built-in text that loses or gains a single byte fails here. The X help has
    // to hold the same bytes as the A help.
    QCOMPARE(profile.read("Help/A-Report.HLP").size(), std::size_t(3054));
    QCOMPARE(profile.read("Help/X-Report.HLP"), profile.read("Help/A-Report.HLP"));
    QCOMPARE(profile.read("Help/E-Report.HLP").size(), std::size_t(6143));
    QCOMPARE(profile.read("Help/B-Report.HLP").size(), std::size_t(2135));
    QCOMPARE(profile.read("SimoDump.LST").size(), std::size_t(4074));
    QVERIFY(!fs::exists(profile.profileFolder() + "QUARNELL.LNK"));
    QVERIFY(profile.exists("Quarnell.INI"));  // under the base folder: kept

    // With no reports the viewer shows just the ruler, 80 characters without a line end, and no
    // path is set as the current view.
    QCOMPARE(form.reportList()->count(), 0);
    QCOMPARE(form.viewer()->toPlainText(), MainMemo::rulerLine());
    QCOMPARE(form.viewer()->toPlainText().size(), 80);
    QVERIFY(w.state.currentViewPath.empty());
}

void ShellStartTest::startWithDayFile() {
    TempProfile profile;
    writeTestDayFile(profile, "Data/quarnell.dat");  // any letter case
    // Made before the start, because the launcher checked at the end of this test is written into
    // this folder.
    fs::create_directories(profile.profileFolder() + "Desktop");
    StartedWindow w;
    TMainForm& form = *w.form;

    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    QCOMPARE(form.completedSteps(), 14);
    // The test day fills one block, so its decoded text is 4096 bytes long.
    QCOMPARE(fs::file_size(profile.path("Quarnell.TXT")), std::uintmax_t(4096));
    QCOMPARE(form.findChild<QLabel*>("RaceDate")->text(), QString::fromStdString(raceDateText(kTestRaceDay)));
    QCOMPARE(form.raceDateText(), raceDateText(kTestRaceDay));

    // Blocks of 15: the E reports of Tam, then the A reports, then their X partners.
    const std::vector<ListEntry> entries = form.listEntries();
    // Three blocks of 15 rows. Rows not filled in below stay as an empty ListEntry, so the loop
    // also proves that the padding rows have no text and no check mark.
    QCOMPARE(entries.size(), std::size_t(45));
    std::vector<ListEntry> expected(45);
    expected[0] = {"E01Tam01", true};
    expected[1] = {"E01Tam02", true};
    expected[15] = {"A01Tam", true};
    expected[16] = {"A02Del", true};
    // An X partner stands 15 rows below its A report: A01Tam at 15 has X01Tam at 30, A02Del at 16
    // has X02Del at 31. The X rows begin unchecked.
    expected[30] = {"X01Tam", false};
    expected[31] = {"X02Del", false};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(entries[i].text, expected[i].text);
        QCOMPARE(entries[i].checked, expected[i].checked);
    }
    // The first row is selected by the start itself, and its report is already open in the viewer.
    QCOMPARE(form.selectedIndex(), 0);
    QCOMPARE(w.state.currentViewPath, profile.path("E01Tam01"));
    // The report text begins with a form feed and its "@" tag line. The viewer gives plain "\n"
    // line ends, while the files on disk use CR LF.
    QCOMPARE(form.viewer()->toPlainText(),
             QString("\f@E01Tam01\nTam race 1 performance blocks\nsecond line of E01Tam01"));
    QVERIFY(profile.exists("A01Tam"));
    // Besides A01Tam the start leaves a second file with a tilde before the third character of the
    // tag. The close has to remove both.
    QVERIFY(profile.exists("A0~1Tam"));
    QCOMPARE(w.state.scheduleLines.size(), std::size_t(97));

    // The launcher made at start points at the installed program.
    const std::string launcher = profile.profileFolder() + "Desktop/Marrowfen QUARNELL.desktop";
    std::ifstream in(launcher);
    // Braces, because round brackets around these two iterators would be read as the declaration
    // of a function.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QVERIFY(text.find("Exec=\"" + profile.path("Exec/Quarnell") + "\"") != std::string::npos);
}

// Values from all three files must reach both the program state and the widgets that show them.
void ShellStartTest::settingsAndCountersComeFromTheirFiles() {
    TempProfile profile;
    profile.write("Exec/Quarnell.OPT", "0000\r\nAXEB\r\n@A\r\nD7\r\n");  // mode 5, legal
    profile.write("Exec/Quarnell.ID", "K123\r\n");
    profile.write("Exec/Quarnell.CNT", "0042\r\n");
    StartedWindow w;
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    QCOMPARE(w.state.print.mode, 5);
    QVERIFY(w.state.print.legal);
    QVERIFY(!w.state.print.duplex);
    QCOMPARE(w.form->fontSelectPosition(), 2);
    // The file holds "@A" but the loaded value is "@AG": loading adds the G, and a later close
    // writes the longer form back.
    QCOMPARE(w.state.settings.trackLetters, std::string("@AG"));
    QCOMPARE(w.state.installationId, std::string("K123"));
    QCOMPARE(w.form->findChild<QLabel*>("IDlabel")->text(), QString("  K123  "));
    QCOMPARE(w.state.printCount, std::uint16_t(42));
    // The counter is kept as a number and shown with leading zeros to four digits: "0042" is read
    // as 42 and comes out as "0042" again.
    QCOMPARE(w.state.printCountText(), std::string("0042"));
}

// The generated day is too large to list row by row, so this test checks the rules the list keeps
// instead of exact rows. The fixed seed makes each run build the same day.
void ShellStartTest::generatedDayInBlocksOf15() {
    TempProfile profile;
    SampleDayOptions day;
    day.reports = 120;
    day.raceDay = 19700;
    day.seed = 3;
    writeSampleDayFile(profile.path("Data/Quarnell.DAT"), day);
    StartedWindow w;
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    QCOMPARE(w.form->findChild<QLabel*>("RaceDate")->text(), QString::fromStdString(raceDateText(19700)));
    const std::vector<ListEntry> entries = w.form->listEntries();
    QVERIFY(!entries.empty());
    // Short blocks are filled up with empty rows, so the row count is a multiple of 15 however
    // many reports the day has.
    QCOMPARE(entries.size() % 15, std::size_t(0));
    int reports = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ListEntry& e = entries[i];
        if (e.text.empty()) {
            QVERIFY(!e.checked);
            continue;
        }
        ++reports;
        QCOMPARE(e.checked, e.text[0] != 'X');
        // A row's text is also the name of the report's file in the base folder, so each filled
        // row must have its file.
        QVERIFY2(profile.exists(e.text), e.text.c_str());
        // A block never mixes tracks, except the X partner blocks row by row.
        if (i % 15 != 0 && e.text[0] != 'X' && e.text[0] != 'A' && !entries[i - 1].text.empty()) {
            QCOMPARE(entries[i - 1].text.substr(3, 3), e.text.substr(3, 3));
        }
    }
    // Without this check a list of nothing but empty rows would pass the loop above.
    QVERIFY(reports > 0);
    QVERIFY(!entries[0].text.empty());
    QVERIFY(entries[0].text[0] != 'X');
    QCOMPARE(w.form->selectedIndex(), 0);
    QCOMPARE(w.state.currentViewPath, profile.path(entries[0].text));
    QVERIFY(w.form->viewer()->toPlainText().contains(QString::fromStdString(entries[0].text)));
}

// The help texts are written in step 10, so without their folder 9 steps are complete. The chain
// stops there even though a good day file is waiting, and just the first help file is named.
void ShellStartTest::missingHelpFolderStopsTheChain() {
    TempProfile profile;
    writeTestDayFile(profile);
    fs::remove_all(profile.path("Help"));
    StartedWindow w;
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages[0].contains(QString::fromStdString(profile.path("Help/A-Report.HLP"))),
             qPrintable(w.messages[0]));
    QCOMPARE(w.form->completedSteps(), 9);
    QVERIFY(profile.exists("Exec/Quarnell.OPT"));  // step 5 ran
    QVERIFY(!profile.exists("Quarnell.TXT"));      // step 11 did not
    QCOMPARE(w.form->reportList()->count(), 0);
    QCOMPARE(w.form->viewer()->toPlainText(), MainMemo::rulerLine());
}

// The settings file is the first thing that cannot be written when its folder is gone, so both
// cases stop in step 5 with one message. The window must stay usable afterwards.
void ShellStartTest::missingFoldersStopTheChainAtTheirStep() {
    struct Case {
        const char* missing;
        int completed;
        const char* named;
    };
    const Case cases[] = {
        {"Exec", 4, "Exec/Quarnell.OPT"}, {"", 4, "Exec/Quarnell.OPT"},  // the whole base folder
    };
    for (const Case& c : cases) {
        TempProfile profile;
        // An empty name makes path() give the base folder itself, so the second case removes
        // everything below it as well.
        fs::remove_all(profile.path(c.missing));
        StartedWindow w;
        QCOMPARE(w.messages.size(), 1);
        QVERIFY2(w.messages[0].contains(QString::fromStdString(profile.path(c.named))),
                 qPrintable(w.messages[0]));
        QCOMPARE(w.form->completedSteps(), c.completed);
        QVERIFY(w.form->isEnabled());
    }
}

// 100 bytes are less than the 4096 of the header, so nothing can be decoded. Step 11 fails, no day
// text is made, and the race date label keeps its first text.
void ShellStartTest::shortDayFileIsNamed() {
    TempProfile profile;
    profile.write("Data/Quarnell.DAT", std::string(100, 'x'));
    StartedWindow w;
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages[0].contains(QString::fromStdString(profile.path("Data/Quarnell.DAT"))),
             qPrintable(w.messages[0]));
    QCOMPARE(w.form->completedSteps(), 10);
    QVERIFY(!profile.exists("Quarnell.TXT"));
    QCOMPARE(w.form->findChild<QLabel*>("RaceDate")->text(), QString("Race Date"));
}

// A download cut at block 3: the three blocks there are decoded and split, each
// report once, and the message names the file and the blocks.
void ShellStartTest::cutDayFileIsToldAndItsBlocksShown() {
    TempProfile profile;
    SampleDayOptions day;
    day.reports = 60;
    day.seed = 5;
    writeSampleDayFile(profile.path("Data/Quarnell.DAT"), day);
    const std::string whole = profile.read("Data/Quarnell.DAT");
    // The header takes up one block of the file, hence the minus one: a file of 10 blocks promises
    // 9 blocks of text.
    const std::size_t promised = whole.size() / DayFileBlockSize - 1;
    // Makes sure that the cut below really takes blocks away: 3 remain of at least 5.
    QVERIFY(promised > 4);
    // Keeps the header, three whole blocks and 100 bytes of the next one. Those 100 bytes cannot
    // be decoded and must not count in the message or in the text.
    profile.write("Data/Quarnell.DAT", whole.substr(0, 4 * DayFileBlockSize + 100));
    StartedWindow w;
    QCOMPARE(w.messages.size(), 1);
    const QString expected =
        QString::fromStdString("The day file \"" + profile.path("Data/Quarnell.DAT") +
                               "\" is cut short: it holds 3 of its " + std::to_string(promised) + " blocks.");
    QVERIFY2(w.messages[0].startsWith(expected), qPrintable(w.messages[0]));
    // Unlike a file that is too short for its header, a cut one lets the chain run to its end.
    QCOMPARE(w.form->completedSteps(), 14);
    QCOMPARE(fs::file_size(profile.path("Quarnell.TXT")), std::uintmax_t(3 * DayFileBlockSize));
    const std::vector<std::string>& names = w.state.reportNames;
    QVERIFY(!names.empty());
    // A set drops duplicates, so equal sizes mean that no report name occurs twice.
    QCOMPARE(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// Yesterday's reports are shown, and the message says what stands at the
// day file's name; a named pipe there is never waited on.
void ShellStartTest::noFileAtTheDayFileKeepsTheDayBefore_data() {
    QTest::addColumn<QString>("kind");
    // The text expected right after the path, which is why each row begins with the closing quote.
    QTest::addColumn<QString>("told");
    QTest::newRow("named pipe") << "fifo"
                                << "\" is a FIFO. The day text of before is kept.";
    QTest::newRow("folder") << "folder"
                            << "\" is a folder. The day text of before is kept.";
    QTest::newRow("header only") << "header"
                                 << "\" holds only its header, though the header counts 1 block. The day "
                                    "text of before is kept; download the day file again.";
}

void ShellStartTest::noFileAtTheDayFileKeepsTheDayBefore() {
    QFETCH(QString, kind);
    QFETCH(QString, told);
    TempProfile profile;
    const std::string dat = profile.path("Data/Quarnell.DAT");
    // This stands for the day before. The start has to leave it alone and build the list from it.
    profile.write("Quarnell.TXT", testDayText());
    // Optional, so that the pipe exists in its own row alone, yet lives until the end of the test.
    std::optional<FifoGuard> fifo;
    if (kind == "fifo") fifo.emplace(dat);
    if (kind == "folder") fs::create_directory(dat);
    if (kind == "header")
        profile.write("Data/Quarnell.DAT", encodeTestDay(testDayText(), kTestRaceDay).substr(0, 4096));
    StartedWindow w;
    // Opening a pipe for reading normally waits for a writer, so a start that opened it in the
    // plain way would hang here.
    if (fifo) QVERIFY(!fifo->blocked());
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages[0].contains(QString::fromStdString(dat) + told), qPrintable(w.messages[0]));
    QCOMPARE(w.form->completedSteps(), 14);
    // The label keeps its first text in all three rows, even where a header is present, because
    // the reports shown do not come from this day file.
    QCOMPARE(w.form->findChild<QLabel*>("RaceDate")->text(), QString("Race Date"));
    QCOMPARE(w.form->listEntries().front().text, std::string("E01Tam01"));
}

void ShellStartTest::unwritableDayTextStillShowsTheRaceDate() {
    TempProfile profile;
    writeTestDayFile(profile);
    // The folder is not empty, so it can neither be opened as a file nor cleared away by a simple
    // remove.
    fs::create_directories(profile.path("Quarnell.TXT.part/keep"));  // the text cannot be written
    StartedWindow w;
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages[0].contains("Quarnell.TXT"), qPrintable(w.messages[0]));
    // Step 11 fails while writing the text, but the race date is already on the label by then: it
    // is set before the write and stays after the failure.
    QCOMPARE(w.form->completedSteps(), 10);
    QCOMPARE(w.form->findChild<QLabel*>("RaceDate")->text(),
             QString::fromStdString(raceDateText(kTestRaceDay)));
}

// The launcher is a convenience: when it cannot be made, the chain still completes and no message
// appears.
void ShellStartTest::unwritableLauncherDoesNotStopTheChain() {
    TempProfile profile;
    writeTestDayFile(profile);
    // A folder where the launcher belongs: it cannot be written.
    fs::create_directories(profile.profileFolder() + "Desktop/Marrowfen QUARNELL.desktop/keep");
    StartedWindow w;
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    QCOMPARE(w.form->completedSteps(), 14);
    QCOMPARE(w.state.currentViewPath, profile.path("E01Tam01"));
}

void ShellStartTest::closingJoinsTheDayBack() {
    TempProfile profile;
    writeTestDayFile(profile);
    StartedWindow w;
    QVERIFY(w.messages.isEmpty());
    w.form->show();
    // close() returns true only if the window accepted the close, so this covers the join and the
    // writing of the settings too.
    QVERIFY(w.form->close());
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    for (const TestReport& r : testReports()) {
        QVERIFY2(!profile.exists(r.tag), r.tag.c_str());
    }
    // The tilde file is not among the test reports, so the loop above does not cover it.
    QVERIFY(!profile.exists("A0~1Tam"));
    const std::string joined = profile.read("Quarnell.TXT");
    for (const TestReport& r : testReports()) {
        // Each report must come back whole, with its body directly after its tag line, not just
        // its name.
        QVERIFY2(joined.find("@" + r.tag + "\r\n" + r.body) != std::string::npos, r.tag.c_str());
    }
    QVERIFY(w.state.reportNames.empty());
    QVERIFY(profile.exists("Exec/Quarnell.OPT"));
}

// The close joins the reports first and writes the settings afterwards. A failure in the second
// part must keep the window open without undoing the first, and a later close must be able to
// finish.
void ShellStartTest::failingCloseKeepsTheWindowOpen() {
    TempProfile profile;
    writeTestDayFile(profile);
    StartedWindow w;
    w.form->show();
    // A folder where the settings file belongs: the write at close fails.
    fs::remove(profile.path("Exec/Quarnell.OPT"));
    fs::create_directories(profile.path("Exec/Quarnell.OPT"));
    QVERIFY(!w.form->close());
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages[0].contains("Quarnell.OPT"), qPrintable(w.messages[0]));
    QVERIFY(!profile.exists("A01Tam"));  // the join itself was done
    fs::remove_all(profile.path("Exec/Quarnell.OPT"));
    // With the obstacle gone the same window closes: the reports are already joined, and the
    // settings are written this time.
    QVERIFY(w.form->close());
    QVERIFY(profile.exists("Exec/Quarnell.OPT"));
}

// A folder where a report's file belongs: the start names it, and the close
// after it keeps the whole day text (and leaves no report file behind).
void ShellStartTest::failedSplitThenCloseKeepsTheDayText() {
    TempProfile profile;
    writeTestDayFile(profile);
    fs::create_directories(profile.path("A02Del"));
    StartedWindow w;
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages[0].contains("A02Del"), qPrintable(w.messages[0]));
    // Read after the start and before the close, as the text the close must give back unchanged.
    const std::string decoded = profile.read("Quarnell.TXT");
    QVERIFY(decoded.find("@X02Del") != std::string::npos);
    QVERIFY(!profile.exists("A01Tam"));
    // The failed split leaves no report names, so the close has nothing to join and does not
    // rebuild the day text from an incomplete set of files.
    QVERIFY(w.state.reportNames.empty());
    w.form->show();
    QVERIFY(w.form->close());
    QCOMPARE(profile.read("Quarnell.TXT"), decoded);
}

// Unchanged texts stay; an edited, cut or removed one is written anew.
void ShellStartTest::builtInTextsAreRestoredAtEveryStart() {
    TempProfile profile;
    { StartedWindow first; }
    // The first window wrote these files and is already destroyed, so its bytes serve as the
    // measure for the second start.
    const std::string help = profile.read("Help/E-Report.HLP");
    const std::string schedule = profile.read("SimoDump.LST");
    QCOMPARE(help.size(), std::size_t(6143));
    // Three kinds of damage: a changed end, a last byte missing, and a file that is gone. A check
    // for mere existence would miss the first two.
    profile.write("Help/E-Report.HLP", help.substr(0, 100) + "edited");
    profile.write("SimoDump.LST", schedule.substr(0, schedule.size() - 1));
    fs::remove(profile.path("Help/B-Report.HLP"));
    StartedWindow w;
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    QCOMPARE(profile.read("Help/E-Report.HLP"), help);
    QCOMPARE(profile.read("SimoDump.LST"), schedule);
    QCOMPARE(profile.read("Help/B-Report.HLP").size(), std::size_t(2135));
}

// The start reports its steps as text, while a short close sends nothing but the empty text that
// ends the display.
void ShellStartTest::startAndCloseSayWhatTheyDo() {
    TempProfile profile;
    writeTestDayFile(profile);
    QStringList texts;
    // Set before the window exists, since the start runs while StartedWindow is being constructed.
    TMainForm::setProgressHook([&texts](const WorkStep& step) { texts << step.text; });
    {
        StartedWindow w;
        QVERIFY(texts.contains("Decoding the day file..."));
        // Drops the texts of the start, so that the comparison below sees those of the close
        // alone.
        texts.clear();
        w.form->show();
        QVERIFY(w.form->close());
        QCOMPARE(texts, QStringList{QString()});  // a close of a moment: only its end
    }
    // The hook is static and holds a reference to the local list, so it must be emptied before the
    // list goes away.
    TMainForm::setProgressHook({});
}

void ShellStartTest::progressTextsCarryTheCounts() {
    QStringList texts;
    const ReportProgress progress =
        reportProgress([&texts](const WorkStep& step) { texts << step.text; }, "Joining: %1 of %2", 0);
    // The two numbers replace %1 and %2 in the text, so 7 and 1000 give "Joining: 7 of 1000".
    progress(7, 1000);
    QCOMPARE(texts, QStringList{"Joining: 7 of 1000"});
    // Without a hook the result is itself empty, so a caller can test it before calling.
    QVERIFY(!reportProgress({}, "none"));

    QWidget parent;
    ProgressDialogHook dialog(&parent);
    // The dialog is created by the first step and not with the hook, so work that reports nothing
    // shows no dialog.
    QVERIFY(dialog.dialog() == nullptr);
    dialog({"Joining the reports back into Quarnell.TXT: 7 of 1000", 7, 1000});
    QVERIFY(dialog.dialog()->isVisible());
    QCOMPARE(dialog.dialog()->labelText(), QString("Joining the reports back into Quarnell.TXT: 7 of 1000"));
    QCOMPARE(dialog.dialog()->maximum(), 1000);
    QCOMPARE(dialog.dialog()->value(), 7);
    // A copy (as a ReportProgress holds one) hides the same dialog.
    const ProgressDialogHook copy = dialog;
    // A step without text marks the end of the work. It hides the dialog but keeps it, and the
    // next step uses it again.
    copy({});
    QVERIFY(!dialog.dialog()->isVisible());
    dialog({"Building the report list..."});
    QCOMPARE(dialog.dialog()->maximum(), 0);  // no counts: a busy bar
}

// Each round makes one of the two files unreadable and leaves the other intact. The lost value
// falls back to its default, and everything else loads as usual.
void ShellStartTest::unreadableIdOrCounterIsToldAndTheStartGoesOn() {
    const std::string settings = "0000\r\nAXEB\r\n@A\r\nD7\r\n";
    for (const char* file : {"Exec/Quarnell.ID", "Exec/Quarnell.CNT"}) {
        TempProfile profile;
        writeTestDayFile(profile);
        profile.write("Exec/Quarnell.OPT", settings);
        profile.write("Exec/Quarnell.ID", "K123\r\n");
        profile.write("Exec/Quarnell.CNT", "0042\r\n");
        // Optional, so that the window can be built inside the block below and still be there
        // after it.
        std::optional<StartedWindow> w;
        {
            // The failure lasts for the start only. The close and the reads of the test itself
            // have to work normally.
            ScopedSeam seam(failReadsOf(file));
            w.emplace();
        }
        QCOMPARE(w->messages.size(), 1);
        QVERIFY2(
            w->messages[0].startsWith(QString::fromStdString("Cannot read file \"" + profile.path(file))),
            qPrintable(w->messages[0]));
        QCOMPARE(w->form->completedSteps(), 14);
        const bool id = std::string(file).ends_with(".ID");
        // With the ID file unreadable the id is "0000" and the count 42; with the counter file
        // unreadable the id is "K123" and the count 0.
        QCOMPARE(w->state.installationId, std::string(id ? "0000" : "K123"));
        QCOMPARE(w->state.printCount, std::uint16_t(id ? 42 : 0));
        QCOMPARE(w->state.settings.trackLetters, std::string("@AG"));
        QCOMPARE(w->form->listEntries().empty(), false);
        w->form->show();
        QVERIFY(w->form->close());
        // The settings were read without trouble, so the close may write them. The one difference
        // is the G added to the track letters.
        QCOMPARE(profile.read("Exec/Quarnell.OPT"), std::string("0000\r\nAXEB\r\n@AG\r\nD7\r\n"));
    }
}

// A settings file that could not be read (here part-way) is named, the start
// goes on with the default settings, and the file is not replaced at close.
void ShellStartTest::unreadSettingsAreNotWrittenAtClose() {
    TempProfile profile;
    writeTestDayFile(profile);
    const std::string settings = "0000\r\nAX\r\n@K\r\n3A\r\n";
    profile.write("Exec/Quarnell.OPT", settings);
    std::optional<StartedWindow> w;
    {
        // Reading stops after 8 bytes, which is exactly "0000", CR LF and "AX". A complete-looking
        // report kind line has then arrived, and it must still be thrown away.
        ScopedSeam seam(failReadsOf("Exec/Quarnell.OPT", 8));
        w.emplace();
    }
    QCOMPARE(w->messages.size(), 1);
    const QString path = QString::fromStdString(profile.path("Exec/Quarnell.OPT"));
    QVERIFY2(w->messages[0].startsWith("Cannot read file \"" + path + "\""), qPrintable(w->messages[0]));
    QVERIFY2(w->messages[0].contains("The start goes on with the default settings; \"" + path +
                                     "\" is left as it is"),
             qPrintable(w->messages[0]));
    QCOMPARE(w->form->completedSteps(), 14);
    QCOMPARE(w->state.settings.reportKinds, Settings{}.reportKinds);  // not the half-read "AX"
    QCOMPARE(w->state.settings.trackLetters, Settings{}.trackLetters);
    QVERIFY(!w->form->listEntries().empty());
    w->form->show();
    QVERIFY(w->form->close());
    // Writing the defaults here would destroy the user's settings, so the file must keep its old
    // bytes although the close succeeds.
    QCOMPARE(profile.read("Exec/Quarnell.OPT"), settings);
}

// Without Exec/ the settings can never be written: the first close says so and
// stays open, the second one closes.
void ShellStartTest::missingExecLetsTheSecondCloseGo() {
    TempProfile profile;
    fs::remove_all(profile.path("Exec"));
    StartedWindow w;
    // This message comes from the start, which already failed to write the settings. The close
    // adds its own as the second.
    QCOMPARE(w.messages.size(), 1);
    w.form->show();
    QVERIFY(!w.form->close());
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.messages.size(), 2);
    QVERIFY2(w.messages[1].contains(QString::fromStdString(profile.path("Exec/Quarnell.OPT"))),
             qPrintable(w.messages[1]));
    QVERIFY2(w.messages[1].endsWith(TMainForm::SettingsNotSavedNote), qPrintable(w.messages[1]));
    // The user has been told once, so the second attempt closes without a third message. Otherwise
    // the window could not be closed at all.
    QVERIFY(w.form->close());
    QVERIFY(!w.form->isVisible());
    QCOMPARE(w.messages.size(), 2);
}

// Links planted at every file the start and the close write point outside the
// base folder; the file they point at keeps its bytes.
void ShellStartTest::plantedLinksAreNeverFollowed() {
    TempProfile profile;
    writeTestDayFile(profile);
    const std::string victim = profile.profileFolder() + "victim";
    const std::string bytes = "not the program's: must stay as it is\n";
    std::ofstream(victim) << bytes;
    const auto plant = [&](const std::string& name) {
        // A link cannot be created over an existing name. Removing a link takes away the link
        // itself, not the file it points at.
        fs::remove(profile.path(name));
        fs::create_symlink(victim, profile.path(name));
    };
    // Covers the final names, the ".part" names used while writing, and both files of a report.
    for (const char* name : {"Quarnell.TXT.part", "Exec/Quarnell.OPT.part", "SimoDump.LST",
                             "SimoDump.LST.part", "A01Tam", "A0~1Tam", "E01Tam01", "E0~1Tam01"})
        plant(name);
    for (const char* kind : {"A", "X", "E", "B"}) {
        plant(std::string("Help/") + kind + "-Report.HLP");
        plant(std::string("Help/") + kind + "-Report.HLP.part");
    }
    StartedWindow w;
    // The links are replaced without a word and do not hinder any step.
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    QCOMPARE(w.form->completedSteps(), 14);
    // Planted again because the start has already dealt with the first ones, and the close writes
    // through the same two names.
    plant("Quarnell.TXT.part");
    plant("Exec/Quarnell.OPT.part");
    w.form->show();
    QVERIFY(w.form->close());
    // The base folder lies two levels below the profile folder, so this path leads back to the
    // file the links point at.
    QCOMPARE(profile.read("../../victim"), bytes);
    // symlink_status looks at the name itself. A plain status would follow a link and report its
    // target as a regular file.
    QVERIFY(fs::is_regular_file(fs::symlink_status(profile.path("Quarnell.TXT"))));
    QVERIFY(profile.read("Quarnell.TXT").find("@A01Tam") != std::string::npos);
    QVERIFY(fs::is_regular_file(fs::symlink_status(profile.path("Exec/Quarnell.OPT"))));
}

// Supplies main() with an application object, which the widgets need. The .moc include has to
// follow the class, because Q_OBJECT is used in a source file here and not in a header.
QTEST_MAIN(ShellStartTest)
#include "app_mainform_start_test.moc"
