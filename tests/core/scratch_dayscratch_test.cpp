// Scratching a horse once for the day: across the A, X and B reports of one
// race only the odds tables that lost an entry change, with the scratch
// editor's own arithmetic; the day's list brings the scratch back after a
// re-cut and a restart of the same day, not for another race date; undo gives
// the untouched reports back byte for byte.
#include "scratch/DayScratch.h"

#include "state/DayLoad.h"
#include "data/ReportIndex.h"
#include "data/Split.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"
#include "tests/support/OddsLines.h"
#include "tests/support/TempFolder.h"
#include "odds/RescaleOdds.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quarnell;
using quarnell::testing::TempFolder;

namespace {

using Lines = std::vector<std::string>;

using quarnell::testing::oddsEntry;
using quarnell::testing::oddsHeader;
const std::string kClosing = "\xC0\xC4\xC4 end of table";

Lines race1Table(bool xOrder = false) {
    Lines lines{oddsHeader()};
    Lines entries{oddsEntry(1, "Gold Rush", " 1.0", " 2.0"), oddsEntry(2, "Sea Biscuit", " 2.0", " 1.0"),
                  oddsEntry(3, "Golden Boy", " 3.0", " 3.0")};
    if (xOrder) std::swap(entries[0], entries[2]);
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.push_back(kClosing);
    return lines;
}
Lines race2Table() {
    return {oddsHeader(), oddsEntry(1, "Fool's Gold", " 1.0", " 1.0"),
            oddsEntry(2, "Red Gold", " 1.0", " 1.0"), kClosing};
}

std::string text(const std::string& marker, const Lines& body) {
    std::string out = marker + "\r\n";
    for (const std::string& line : body) out += line + "\r\n";
    return out;
}
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A day of one track: its A report (races 1 and 2), the X partner, the B
// report of race 1, and an E report with an odds table outside its blocks.
const std::string kDay =
    text("heading", {}) +
    text("\f@A01Tam  Tam A", join({{"Race 1"}, race1Table(), {"Race 2"}, race2Table()})) +
    text("\f@X01Tam  Tam X", join({{"Race 1"}, race1Table(true)})) +
    text("\x02@B01Tam01  Tam B", race1Table()) + text("\f@E01Tam01  Tam E", join({{"Race 1"}, race1Table()}));
const std::string kDate = "Wed 07-Jan-2026";

struct DayScratchFixture : ::testing::Test {
    TempFolder base;
    std::vector<std::string> names;
    Settings settings;

    void SetUp() override {
        std::filesystem::create_directories(base.file("Exec"));
        settings.reportKinds = "AXEB";
        base.write(DayTextFile, kDay);
        splitReports(base.path(), names);
    }
    Lines report(const std::string& tag) const { return readAllLines(base.file(tag)); }
    std::vector<TableChange> scratch(const std::string& name, const std::string& date = kDate) {
        return applyScratch(base.path(), date, name, findScratchCandidates(base.path(), names, name));
    }
    // The day written anew from its text, as a start does.
    void restart() {
        joinReports(base.path(), names);
        base.write(DayTextFile, kDay);
        splitReports(base.path(), names);
    }
};

TEST_F(DayScratchFixture, OnlyTheTablesThatLostTheHorseChange) {
    const std::vector<ScratchCandidate> found = findScratchCandidates(base.path(), names, "  gold rush ");
    ASSERT_EQ(found.size(), 4u);  // A, X, B and E, each once: "Golden Boy" is another word
    EXPECT_EQ(found[0].tag, "A01Tam");
    EXPECT_EQ(found[0].line, 4u);
    EXPECT_EQ(found[0].header, 3u);
    EXPECT_FALSE(found[0].sharedTable);
    EXPECT_EQ(found[1].tag, "X01Tam");
    EXPECT_EQ(found[1].line, 6u);

    // The scratch editor on the same table, the line marked with "!".
    TempFolder editor;
    Lines marked = race1Table();
    marked[1][40] = '!';
    {
        LineWriter out(editor.file("table"));
        for (const std::string& line : marked) out.writeLine(line);
        out.close();
    }
    rescaleOdds(editor.file("table"), editor.file("Quarnell.TMP"));
    const Lines edited = readAllLines(editor.file("table"));

    const std::vector<TableChange> changes = applyScratch(base.path(), kDate, "Gold Rush", found);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(report("B01Tam01"), join({{"\x02@B01Tam01  Tam B"}, edited}));
    EXPECT_EQ(report("A01Tam"), join({{"\f@A01Tam  Tam A", "Race 1"}, edited, {"Race 2"}, race2Table()}));
    const Lines x = report("X01Tam");
    EXPECT_EQ(x.size(), 6u);
    EXPECT_EQ(x[3], edited[2]);  // the new odds in the X order, as the editor gives them
    EXPECT_EQ(x[4], edited[1]);
    // The sums of the implied chances: 1/2 + 1/3 + 1/4 before, 1 after.
    EXPECT_NEAR(changes[0].before[0], 0.5 + 1.0 / 3 + 0.25, 1e-9);
    EXPECT_NEAR(changes[0].after[0], 1.0, 0.02);
    EXPECT_EQ(changes[0].removed, 1u);
    // The twins stay untouched; the day's list holds the scratch.
    EXPECT_EQ(readAllLines(base.file("A0~1Tam")).size(), 12u);
    const DayScratches list = readScratchList(base.file(ScratchListFile));
    EXPECT_EQ(list.raceDate, kDate);
    ASSERT_EQ(list.scratches.size(), 1u);
    EXPECT_EQ(list.scratches[0].name, "Gold Rush");
    EXPECT_EQ(reportsChangedByScratches(list),
              (std::vector<std::string>{"A01Tam", "B01Tam01", "E01Tam01", "X01Tam"}));
    // Scratching it again finds it nowhere.
    EXPECT_TRUE(findScratchCandidates(base.path(), names, "Gold Rush").empty());
}

TEST_F(DayScratchFixture, ANameInTwoLinesOfOneTableIsTheUsersChoice) {
    const std::vector<ScratchCandidate> found = findScratchCandidates(base.path(), names, "gold");
    // Gold Rush in every report, and Fool's Gold and Red Gold in race 2 of the A report.
    ASSERT_EQ(found.size(), 6u);
    EXPECT_FALSE(found[0].sharedTable);
    EXPECT_TRUE(found[1].sharedTable);
    EXPECT_TRUE(found[2].sharedTable);
    EXPECT_EQ(found[2].header, 9u);
    // The user chose Red Gold alone.
    const std::vector<TableChange> preview = previewScratch(base.path(), {found[2]});
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0].header, 9u);
    EXPECT_EQ(report("A01Tam"), readAllLines(base.file("A0~1Tam")));  // a preview writes nothing
    applyScratch(base.path(), kDate, "gold", {found[2]});
    const Lines a = report("A01Tam");
    ASSERT_EQ(a.size(), 11u);
    EXPECT_EQ(a[9], oddsEntry(1, "Fool's Gold", "  .0", "  .0"));
    EXPECT_EQ(a[3], race1Table()[1]);  // Gold Rush stays
}

TEST_F(DayScratchFixture, ScratchesComeBackForTheSameDayOnly) {
    scratch("Gold Rush");
    const Lines scratchedA = report("A01Tam");
    const Lines scratchedE = report("E01Tam01");

    // The performance reports cut again from their twins lose the scratch;
    // applying the day's list brings it back, and applying twice changes nothing.
    settings.maxPerfLines = 3;
    buildIndex(base.path(), names, settings, true);
    EXPECT_NE(report("E01Tam01"), scratchedE);
    EXPECT_EQ(reapplyScratches(base.path(), kDate), std::vector<std::string>{"E01Tam01"});
    EXPECT_EQ(report("E01Tam01"), scratchedE);
    EXPECT_TRUE(reapplyScratches(base.path(), kDate).empty());

    // A restart of the same day: the day load writes the reports anew from
    // the day text and applies the day's scratches.
    joinReports(base.path(), names);
    base.write(DayTextFile, kDay);
    base.write(ScheduleFile, "");
    AppState state;
    state.baseFolder = base.path();
    state.raceDate = kDate;
    state.settings = settings;
    loadDayReports(state, ScheduleLoad::Always);
    names = state.reportNames;
    EXPECT_EQ(report("A01Tam"), scratchedA);

    // A day file of another race date: nothing applied, the old list kept
    // until a scratch of the new day replaces it.
    restart();
    EXPECT_TRUE(reapplyScratches(base.path(), "Thu 08-Jan-2026").empty());
    EXPECT_EQ(report("A01Tam"), readAllLines(base.file("A0~1Tam")));
    EXPECT_EQ(readScratchList(base.file(ScratchListFile)).raceDate, kDate);
    EXPECT_TRUE(scratchesOfDay(base.path(), "Thu 08-Jan-2026").scratches.empty());
    scratch("Sea Biscuit", "Thu 08-Jan-2026");
    const DayScratches list = readScratchList(base.file(ScratchListFile));
    EXPECT_EQ(list.raceDate, "Thu 08-Jan-2026");
    ASSERT_EQ(list.scratches.size(), 1u);
    EXPECT_EQ(list.scratches[0].name, "Sea Biscuit");
}

TEST_F(DayScratchFixture, UndoRestoresTheReportsAndKeepsTheOtherScratches) {
    const std::string twinA = base.read("A0~1Tam");
    scratch("Gold Rush");
    // Sea Biscuit alone, scratched on the untouched day, is what undoing Gold Rush must give.
    TempFolder other;
    other.write(DayTextFile, kDay);
    std::vector<std::string> otherNames;
    splitReports(other.path(), otherNames);
    std::filesystem::create_directories(other.file("Exec"));
    applyScratch(other.path(), kDate, "Sea Biscuit",
                 findScratchCandidates(other.path(), otherNames, "Sea Biscuit"));

    scratch("Sea Biscuit");
    const std::vector<std::string> restored = undoScratch(base.path(), kDate, 0, settings);
    EXPECT_EQ(restored, (std::vector<std::string>{"A01Tam", "B01Tam01", "E01Tam01", "X01Tam"}));
    for (const std::string& tag : restored) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(base.read(tag), other.read(tag));
    }
    const DayScratches list = readScratchList(base.file(ScratchListFile));
    ASSERT_EQ(list.scratches.size(), 1u);
    EXPECT_EQ(list.scratches[0].name, "Sea Biscuit");

    undoScratch(base.path(), kDate, 0, settings);
    EXPECT_EQ(base.read("A01Tam"), twinA);
    EXPECT_TRUE(readScratchList(base.file(ScratchListFile)).scratches.empty());
}

TEST(ScratchLines, NamesInLinesAndEntryKeys) {
    EXPECT_EQ(nameInLine(oddsEntry(3, "Fool's Gold", " 1.0", " 2.0")), "Fool's Gold");
    EXPECT_EQ(nameInLine(" 12 J. M\x81ller Jr.   \xB3 21 "), "J. M\x81ller Jr.");
    EXPECT_EQ(nameInLine("\xC4\xC4\xC4"), "");
    EXPECT_EQ(entryKey(oddsEntry(3, "Gold", " 1.0", " 2.0")), entryKey(oddsEntry(3, "Gold", "12.5", "  .5")));
    EXPECT_FALSE(
        entryHoldsName(oddsEntry(3, "Gold", " 1.0", " 2.0"), "1.0"));  // the odds fields are not searched
    EXPECT_TRUE(entryHoldsName(oddsEntry(3, "Gold", " 1.0", " 2.0"), "GOLD"));
}

}  // namespace
