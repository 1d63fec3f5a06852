// Archive save and load through the browsing commands and the text input box:
// the round trip, X reports left out by default, an E report keeping its cut
// lines, nothing checked said, refused names said why, the archives offered
// newest first, edits not replaced unasked, and a missing folder.
#include "DialogFakes.h"

#include <QPushButton>
#include <QtTest>

#include <chrono>

using namespace quarnell;
using namespace quarnell::testing;

class DialogsArchiveTest : public QObject {
    Q_OBJECT

    struct Fixture : BrowseFixture {
        Fixture() {
            state.settings.maxPerfLines = 3;
            setUpDay(state, view, base.path(), {"A01Tam", "X01Tam", "E01Tam", "A02Bel"});
            std::filesystem::create_directory(base.path() + "Archive");
        }
    };

private slots:
    void saveAndLoadRoundTrip() {
        Fixture f;
        QCOMPARE(countPerfLines(f.base.path() + "E01Tam"), 6);  // two horses cut to 3
        const std::string aBefore = readAllBytes(f.base.path() + "A01Tam");
        const std::string eBefore = readAllBytes(f.base.path() + "E01Tam");
        f.prompter.answers = {"two words", "DAY.ARC"};
        f.controller.saveButtonClick();
        QCOMPARE(f.prompter.questions.size(), size_t(2));
        QCOMPARE(f.prompter.questions[0].caption, std::string("Save File"));
        QCOMPARE(f.prompter.questions[0].prompt, std::string("Save Quarnell.TXT as: "));
        const std::string archive = f.base.path() + "Archive/DAY.ARC";
        QVERIFY(fileExists(archive));
        QCOMPARE(readAllBytes(archive), eBefore + aBefore + readAllBytes(f.base.path() + "A02Bel"));
        QVERIFY(f.view.messages.empty());

        // Everything unchecked, more performance lines: the load brings back the
        // archived reports only, with the default marks and the cut E report.
        for (auto& e : f.view.entries) e.checked = false;
        f.state.settings.maxPerfLines = 7;
        // A schedule print left only some tracks' races in SimoDump.LST; the
        // load keeps the whole schedule.
        const auto schedule = f.state.scheduleLines;
        QVERIFY(!schedule.empty());
        writeAllBytesSafely(f.base.path() + "SimoDump.LST", "");
        f.prompter.answers = {"DAY.ARC"};
        f.controller.loadButtonClick();
        QCOMPARE(f.prompter.questions.back().caption, std::string("Load File"));
        QCOMPARE(f.prompter.questions.back().prompt, std::string("Load Quarnell.TXT from: "));
        QVERIFY(f.view.messages.empty());
        QCOMPARE(f.state.reportNames, (std::vector<std::string>{"E01Tam", "A01Tam", "A02Bel"}));
        QCOMPARE(f.view.reportTexts(), (std::vector<std::string>{"E01Tam", "A01Tam", "A02Bel"}));
        for (const auto& e : f.view.entries) QCOMPARE(e.checked, !e.text.empty());
        QVERIFY(f.state.perfLinesChanged);
        QCOMPARE(f.state.scheduleLines, schedule);
        QCOMPARE(countPerfLines(f.base.path() + "E01Tam"), 6);
        QVERIFY(!fileExists(f.base.path() + "X01Tam"));
        QCOMPARE(readAllBytes(f.base.path() + "Quarnell.TXT"), readAllBytes(archive));
        QCOMPARE(f.state.currentViewPath, f.base.path() + f.view.entries[0].text);
        QCOMPARE(f.view.viewer, readAllBytes(f.base.path() + f.view.entries[0].text));
    }

    void checkedXReportsAreSavedAndNothingCheckedIsSaid() {
        Fixture f;
        f.view.entries[static_cast<size_t>(f.view.indexOf("X01Tam"))].checked = true;
        f.prompter.answers = {"WITHX"};
        f.controller.saveButtonClick();
        QVERIFY(readAllBytes(f.base.path() + "Archive/WITHX").find("@X01Tam") != std::string::npos);
        // Nothing checked: said before any name is asked, and nothing written.
        for (auto& e : f.view.entries) e.checked = false;
        f.prompter.answers = {"EMPTY"};
        f.controller.saveButtonClick();
        QCOMPARE(f.view.messages, std::vector<std::string>{
                                      "No report is checked in the report list: there is nothing to save."});
        QCOMPARE(f.prompter.questions.size(), size_t(1));
        QVERIFY(!fileExists(f.base.path() + "Archive/EMPTY"));

        // Loading an empty archive empties the list; the viewer keeps its text.
        writeAllBytesSafely(f.base.path() + "Archive/EMPTY", "");
        f.view.viewer = "kept";
        f.prompter.answers = {"EMPTY"};
        f.controller.loadButtonClick();
        QVERIFY(f.view.entries.empty());
        QCOMPARE(f.view.viewer, std::string("kept"));
        QCOMPARE(readAllBytes(f.base.path() + "Quarnell.TXT"), std::string());
    }

    // A refused name is told why, and the box opens again holding it.
    void refusedNamesSayWhy() {
        Fixture f;
        writeAllBytesSafely(f.base.path() + "Archive/DAY", "");
        f.prompter.answers = {"THIRTEENCHARS", "A+B", ".ARC", "NOSUCH", "DAY"};
        f.controller.loadButtonClick();
        const std::string folder = f.base.path() + "Archive/";
        QCOMPARE(f.prompter.messages,
                 (std::vector<std::string>{
                     "\"THIRTEENCHARS\" is too long: an archive name has at most 12 characters.",
                     "\"A+B\" holds \"+\": an archive name holds none of  \" * + , / : ; < = > ? \\ |",
                     "\".ARC\" begins with \".\": an archive name may not.",
                     "There is no archive \"NOSUCH\" in \"" + folder + "\"."}));
        QCOMPARE(f.prompter.questions.size(), size_t(5));
        QCOMPARE(f.prompter.questions[0].text, std::string());
        QCOMPARE(f.prompter.questions[1].text, std::string("THIRTEENCHARS"));
        QCOMPARE(f.prompter.questions[4].text, std::string("NOSUCH"));
        QVERIFY(f.view.entries.empty());  // DAY, an empty archive, was loaded
    }

    // Load offers the saved archives by name, the newest first; what is no
    // archive (a part-written file, a folder, a name the rule refuses) is not offered.
    void loadOffersTheArchivesNewestFirst() {
        Fixture f;
        const std::string folder = f.base.path() + "Archive/";
        const auto now = std::filesystem::file_time_type::clock::now();
        int age = 3;
        for (const char* name : {"OLDEST", "MIDDLE.ARC", "NEWEST"}) {
            writeAllBytesSafely(folder + name, "");
            std::filesystem::last_write_time(folder + name, now - std::chrono::hours(age--));
        }
        writeAllBytesSafely(folder + "DAY.part", "");
        writeAllBytesSafely(folder + "two words", "");
        std::filesystem::create_directory(folder + "FOLDER");
        f.prompter.answers = {std::nullopt};
        f.controller.loadButtonClick();
        QCOMPARE(f.prompter.questions.back().choices,
                 (std::vector<std::string>{"NEWEST", "MIDDLE.ARC", "OLDEST"}));
    }

    // Reports changed with ScratchX since the start: the load names them and
    // what it replaces, and goes on only when the user says so.
    void loadAsksBeforeReplacingEdits() {
        Fixture f;
        f.prompter.answers = {"DAY"};
        f.controller.saveButtonClick();
        f.view.selection = f.view.indexOf("A01Tam");
        whenModal([](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        f.controller.menuEditClick();
        QCOMPARE(f.state.editedReports, std::vector<std::string>{"A01Tam"});
        const std::string text = readAllBytes(f.base.path() + "Quarnell.TXT");
        f.prompter.answers = {"DAY"};
        f.prompter.confirmations = {false};
        f.controller.loadButtonClick();
        QCOMPARE(f.prompter.questions.back().caption, std::string("Load File"));
        QCOMPARE(f.prompter.questions.back().prompt,
                 std::string("Loading the archive \"DAY\" replaces the day's reports, and with them what was "
                             "changed with ScratchX since the start: A01Tam. Load it?"));
        QCOMPARE(readAllBytes(f.base.path() + "Quarnell.TXT"), text);
        QVERIFY(fileExists(f.base.path() + "A01Tam"));

        f.prompter.answers = {"DAY", "DAY"};
        f.prompter.confirmations = {true};
        f.controller.loadButtonClick();
        QVERIFY(f.state.editedReports.empty());
        QVERIFY(f.prompter.confirmations.empty());
        const size_t asked = f.prompter.questions.size();
        f.controller.loadButtonClick();  // nothing edited since: no question
        QCOMPARE(f.prompter.questions.size(), asked + 1);
        QVERIFY(f.view.messages.empty());
    }

    // Without a day text at start no schedule was loaded: the load reads it.
    void loadWithoutAScheduleYetReadsTheScheduleFile() {
        Fixture f;
        f.prompter.answers = {"DAY"};
        f.controller.saveButtonClick();
        f.state.scheduleLines.clear();
        f.prompter.answers = {"DAY"};
        f.controller.loadButtonClick();
        QVERIFY(f.view.messages.empty());
        QCOMPARE(f.state.scheduleLines, readAllLines(f.base.path() + "SimoDump.LST"));
        QVERIFY(!f.state.scheduleLines.empty());
    }

    void cancelOrEmptyAnswerChangesNothing() {
        Fixture f;
        const auto entries = f.view.entries;
        const std::string text = readAllBytes(f.base.path() + "Quarnell.TXT");
        f.prompter.answers = {std::nullopt};
        f.controller.loadButtonClick();
        f.prompter.answers = {""};
        f.controller.saveButtonClick();
        QCOMPARE(f.view.entries, entries);
        QCOMPARE(f.view.rebuilds, 1);
        QCOMPARE(readAllBytes(f.base.path() + "Quarnell.TXT"), text);
        QVERIFY(fileExists(f.base.path() + "A01Tam"));
        QVERIFY(f.view.messages.empty());
        QVERIFY(f.prompter.messages.empty());
    }

    // Saving over an archive asks first; Cancel keeps the old archive and
    // writes nothing, OK replaces it.
    void savingOverAnArchiveAsksFirst() {
        Fixture f;
        const std::string archive = f.base.path() + "Archive/DAY";
        f.prompter.answers = {"DAY"};
        f.controller.saveButtonClick();
        QCOMPARE(f.prompter.questions.size(), size_t(1));  // a new archive: no question
        const std::string kept = readAllBytes(archive);
        QVERIFY(!kept.empty());

        f.view.entries[static_cast<size_t>(f.view.indexOf("A01Tam"))].checked = false;
        f.prompter.answers = {"DAY"};
        f.prompter.confirmations = {false};
        f.controller.saveButtonClick();
        QCOMPARE(f.prompter.questions.size(), size_t(3));
        QCOMPARE(f.prompter.questions[2].caption, std::string("Save File"));
        QCOMPARE(f.prompter.questions[2].prompt, "\"" + archive + "\" already exists. Replace it?");
        QCOMPARE(readAllBytes(archive), kept);
        const std::filesystem::directory_iterator folder(f.base.path() + "Archive");
        QCOMPARE(std::distance(begin(folder), end(folder)), 1);  // nothing written beside it

        f.prompter.answers = {"DAY"};
        f.prompter.confirmations = {true};
        f.controller.saveButtonClick();
        QVERIFY(readAllBytes(archive) != kept);
        QVERIFY(readAllBytes(archive).find("@A01Tam") == std::string::npos);
        QVERIFY(f.view.messages.empty());
    }

    void missingArchiveFolderIsAMessageNamingTheFile() {
        Fixture f;
        std::filesystem::remove_all(f.base.path() + "Archive");
        f.prompter.answers = {"DAY"};
        f.controller.saveButtonClick();
        QCOMPARE(f.view.messages.size(), size_t(1));
        QVERIFY(f.view.messages[0].find(f.base.path() + "Archive/DAY") != std::string::npos);
    }
};

QTEST_MAIN(DialogsArchiveTest)
#include "ui_browsecontroller_archive_test.moc"
