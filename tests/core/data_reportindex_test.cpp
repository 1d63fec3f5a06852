// The track catalogue, the report index in blocks of 15, E-report trimming and
// the list's check marks.
#include "data/ReportIndex.h"
#include "data/PerfLineTrim.h"

#include "io/FileError.h"
#include "data/ReportTag.h"
#include "data/Split.h"
#include "data/TrackCatalogue.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace quarnell;
using quarnell::testing::TempFolder;

namespace {
using Names = std::vector<std::string>;

// The default letters take in all the filled catalogue rows, A to Y, so a test that passes only
// kinds loses no report of a listed track.
Settings withKinds(const std::string& kinds, const std::string& letters = "@ABCDEFGHIJKLMNOPQRSTUVWXY") {
    Settings s;
    s.reportKinds = kinds;
    s.trackLetters = letters;
    return s;
}

// The last argument turns trimming off, so the index is made from the names alone and the folder
// need not exist.
Names build(const Names& reports, const Settings& settings) {
    return buildIndex("/nonexistent/", reports, settings, false);
}

// Stands for the empty entries that fill a block up to 15.
Names blanks(std::size_t n) {
    return Names(n, "");
}

Names concat(std::initializer_list<Names> parts) {
    Names all;
    for (const Names& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The opening 17 characters of a horse's top border, enough for the trimming to recognise it.
const std::string kTop = "\xDA" + std::string(8, '\xC4') + "\xC2" + std::string(7, '\xC4');
const std::string kBottom = "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(12, '\xC4') + "\xD9";

// The bars are set after the label because the label can change the length: for 10 and above it
// has 7 characters in place of 6 and the line grows to 71. The bars still stand at 41 and 63.
std::string perfLine(int n) {
    std::string line(70, ' ');
    line.replace(0, 6, "perf " + std::to_string(n));
    line[41] = '\xB3';
    line[63] = '\xB3';
    return line;
}
}  // namespace

TEST(TrackCatalogue, RowsArePaddedAndGrouped) {
    EXPECT_EQ(TrackCatalogue[0], "(A) Tam                 ");
    EXPECT_EQ(TrackCatalogue[10], "(K) CDx Kee TPx ElP KDx ");
    EXPECT_EQ(TrackCatalogue[24], "(Y) Bel Aqu Sar         ");
    // 24 characters are the 4 of the letter in brackets and five track places of 4 each, padded
    // with blanks when a row has fewer tracks.
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(TrackCatalogue[i].size(), 24u) << i;
        EXPECT_EQ(TrackCatalogue[i][1], 'A' + i);
    }
    // The table has more places than tracks groups; the rest must be empty.
    for (int i = 25; i < 32; ++i) EXPECT_TRUE(TrackCatalogue[i].empty());
}

TEST(ReportIndex, SelectionByKindAndGroup) {
    // The track is read from the characters after the third, here Kee, which stands in row K.
    EXPECT_TRUE(trackSelected("EXxKee", "K"));
    EXPECT_FALSE(trackSelected("EXxKee", "@ABCDEFGHIJLMNOPQRSTUVWXYZ"));
    EXPECT_FALSE(trackSelected("EXxZzz", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ"));  // in no row
    EXPECT_FALSE(trackSelected("EXx", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ"));     // no track code

    // The default kinds "AXE" hide B reports even when their track is selected.
    EXPECT_EQ(build({"BXxTam", "AXxTam"}, withKinds("AXE")), concat({{"AXxTam"}, blanks(29)}));
    // Kee is in the chosen row K, Zzz is in no row, and Tam belongs to row A. One report remains
    // and still fills a block of 15.
    EXPECT_EQ(build({"EXxKee", "EXxZzz", "EXxTam"}, withKinds("E", "K")), concat({{"EXxKee"}, blanks(14)}));
    // A single A report takes 30 entries, 15 for its own block and 15 for the partners, even when
    // there is no partner.
    EXPECT_EQ(build({"ZXxTam", "AXxTam"}, withKinds("ZA")).size(), 30u);  // other kinds never shown
    EXPECT_TRUE(build({"AXxTam"}, withKinds("")).empty());
}

TEST(ReportIndex, AReportsWithXPartners) {
    // A report and its partner stand 15 entries apart: AXxBel at 1 has XXxBel at 16. AXxAqu at 0
    // has no X report, so entry 15 stays blank to keep the others in line.
    const Names display = build({"XXxTam", "AXxTam", "XXxBel", "AXxBel", "AXxAqu"}, withKinds("AX"));
    EXPECT_EQ(display,
              concat({{"AXxAqu", "AXxBel", "AXxTam"}, blanks(12), {"", "XXxBel", "XXxTam"}, blanks(12)}));

    std::vector<ListEntry> entries = entriesFrom(display);
    applyDefaultChecks(entries);
    // Only the three A reports start checked; the X partners and the blanks do not.
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].checked, i < 3) << i;
    EXPECT_EQ(firstNonEmpty(entries), 0);
}

TEST(ReportIndex, XWithoutAIsNotShownAndTheLastXPartnerWins) {
    EXPECT_TRUE(build({"XXxTam"}, withKinds("AX")).empty());
    // Both X reports belong to track Bel, but the partner block has one place for it, which XXbBel
    // takes.
    EXPECT_EQ(build({"XXaBel", "AXxBel", "XXbBel"}, withKinds("AX")),
              concat({{"AXxBel"}, blanks(14), {"XXbBel"}, blanks(14)}));
}

TEST(ReportIndex, MoreThan30AReportsKeepTheirPartners) {
    Names reports;
    // The third character keeps the 40 names apart and already in byte order, from A up to h.
    for (int i = 0; i < 40; ++i) reports.push_back("AX" + std::string(1, static_cast<char>('A' + i)) + "Tam");
    reports.push_back("XXxTam");
    const Names display = build(reports, withKinds("AX"));
    ASSERT_EQ(display.size(), 90u);  // three blocks of A, each followed by its partner block
    EXPECT_EQ(display[0], "AXATam");
    // The one X report is partner to every A report of its track, so it appears again in each
    // partner block.
    EXPECT_EQ(display[15], "XXxTam");
    // The second block of A starts at 30, after the first block and its partners, with report 15,
    // and A + 15 is P.
    EXPECT_EQ(display[30], "AXPTam");
    // The third block starts at 60 and holds reports 30 to 39, so the last one is its entry 9.
    EXPECT_EQ(display[60 + 9], "AX" + std::string(1, static_cast<char>('A' + 39)) + "Tam");
    EXPECT_EQ(display[75 + 9], "XXxTam");
    EXPECT_EQ(display[75 + 10], "");
}

TEST(ReportIndex, BAndESectionsStartEachTrackInANewBlock) {
    EXPECT_EQ(build({"BXxKee", "BXbGPx", "BXaGPx"}, withKinds("B")),
              concat({{"BXaGPx", "BXbGPx"}, blanks(13), {"BXxKee"}, blanks(14)}));

    Names many;
    for (int i = 0; i < 20; ++i) many.push_back("BX" + std::string(1, static_cast<char>('a' + i)) + "Tam");
    many.push_back("BXxAqu");
    many.push_back("EXxTam");
    many.push_back("AXxTam");
    // The kinds only choose what is shown. The order is fixed: B, then E, then A with its
    // partners, though the string says AXEB. Within B, Tam comes before Aqu because the catalogue
    // has Tam in row A and Aqu in row Y.
    const Names display = build(many, withKinds("AXEB"));
    // The 20 Tam reports need two blocks, and Aqu may not use the 10 places left over but begins a
    // new one at 30.
    ASSERT_EQ(display.size(), 30u + 15u + 15u + 30u);  // Tam (20), Aqu, E, A with partners
    EXPECT_EQ(display[0], "BXaTam");
    EXPECT_EQ(display[19], "BXtTam");
    EXPECT_EQ(display[20], "");
    EXPECT_EQ(display[30], "BXxAqu");
    EXPECT_EQ(display[45], "EXxTam");
    EXPECT_EQ(display[60], "AXxTam");
}

TEST(ReportIndex, SortsByByteCodes) {
    // E9 must sort after Z. Compared as signed characters it would be negative and come first.
    const Names d = build({"BXxTam\xE9", "BXxTamZ", "BXxTam2", "BXxTam"}, withKinds("B"));
    EXPECT_EQ(d, concat({{"BXxTam", "BXxTam2", "BXxTamZ", "BXxTam\xE9"}, blanks(11)}));
}

TEST(ReportIndex, LargeDaysDropNothing) {
    Names reports;
    for (int i = 0; i < 600; ++i) reports.push_back("BXxTam" + std::to_string(i));
    const Names display = build(reports, withKinds("B"));
    // Names are counted, not entries, since blank filling could hide a lost report in the size.
    EXPECT_EQ(std::count_if(display.begin(), display.end(), [](const std::string& s) { return !s.empty(); }),
              600);
}

struct TrimFixture : ::testing::Test {
    TempFolder base;
    // A horse block with `perf` performance lines, a gap line after each.
    static std::string horse(int perf) {
        std::string block = "header " + kTop + "\r\n";
        for (int i = 1; i <= perf; ++i) block += perfLine(i) + "\r\ngap " + std::to_string(i) + "\r\n";
        return block + kBottom + "\r\n";
    }
    // The full text goes into the twin and the trimmed one comes out under the report's own name,
    // so the report need not exist beforehand.
    std::string trimmed(const std::string& twin, int limit) {
        base.write(twinName("EXxTam"), twin);
        trimEReport(base.path(), "EXxTam", limit);
        return base.read("EXxTam");
    }
    static int count(const std::string& text) {
        int n = 0;
        // The step after each hit is needed, or the search would find the same place for ever.
        for (std::size_t p = 0; (p = text.find("perf ", p)) != std::string::npos; ++p) ++n;
        return n;
    }
};

TEST_F(TrimFixture, KeepsTheFirstPerformanceLinesOfEachHorse) {
    const std::string out = trimmed("title\r\n" + horse(5) + "between\r\n" + horse(2), 3);
    std::string expected = "title\r\nheader " + kTop + "\r\n";
    for (int i = 1; i <= 3; ++i)
        expected += perfLine(i) + "\r\n" + (i < 3 ? "gap " + std::to_string(i) + "\r\n" : "");
    // The count starts again at each horse: the second has 2 lines, fewer than the limit of 3, and
    // stays whole.
    expected += kBottom + "\r\nbetween\r\n" + horse(2);
    EXPECT_EQ(out, expected);
}

TEST_F(TrimFixture, LimitIsClampedTo1Through14) {
    // The horse has 20 lines, more than the highest limit, so the number left is the limit really
    // used: 0 and -5 become 1, and 20 becomes 14.
    EXPECT_EQ(count(trimmed(horse(20), 0)), 1);
    EXPECT_EQ(count(trimmed(horse(20), -5)), 1);
    EXPECT_EQ(count(trimmed(horse(20), 20)), 14);
    EXPECT_EQ(count(trimmed(horse(20), 7)), 7);
}

TEST_F(TrimFixture, LongLinesAreKeptWhole) {
    // At 270 and 300 characters these lines would show up any fixed line length in the trimming.
    const std::string longPerf = perfLine(1) + std::string(200, 'L');
    const std::string longOther = std::string(300, 'O');
    const std::string twin = longOther + "\r\n" + "h " + kTop + "\r\n" + longPerf + "\r\n" + kBottom + "\r\n";
    EXPECT_EQ(trimmed(twin, 1), twin);
    // A border beyond character 127 does not count.
    const std::string lateBorder = std::string(120, ' ') + kTop + "\r\n" + perfLine(1) + "\r\nx\r\n";
    EXPECT_EQ(trimmed(lateBorder, 1), lateBorder);
}

TEST_F(TrimFixture, TrimsFromTheTwinEveryTimeAndFailsWithoutIt) {
    base.write(twinName("EXxTam"), horse(5));
    trimEReport(base.path(), "EXxTam", 2);
    // A trim of the already trimmed report could not get beyond 2 lines; 4 shows that the twin is
    // read again.
    trimEReport(base.path(), "EXxTam", 4);
    EXPECT_EQ(count(base.read("EXxTam")), 4);
    EXPECT_THROW(trimEReport(base.path(), "EXxBel", 3), FileError);
    // The failed trim must not leave an empty report behind.
    EXPECT_FALSE(base.exists("EXxBel"));
}

TEST_F(TrimFixture, BuildTrimsSelectedEReportsOnlyWhenAsked) {
    base.write(twinName("EXxTam"), horse(9));
    base.write("EXxTam", horse(9));
    Settings s = withKinds("E");
    s.maxPerfLines = 2;
    buildIndex(base.path(), {"EXxTam"}, s, false);
    // The selected report keeps all 9 lines as long as trimming is not asked for.
    EXPECT_EQ(count(base.read("EXxTam")), 9);
    buildIndex(base.path(), {"EXxTam"}, s, true);
    EXPECT_EQ(count(base.read("EXxTam")), 2);
    EXPECT_THROW(buildIndex(base.path(), {"EXxBel"}, s, true), FileError);  // its twin is missing
}

// Two E reports whose tags differ only in character 3, split from one day text:
// each is trimmed from its own text, and the join gives both back whole.
TEST_F(TrimFixture, TagsDifferingInCharacter3AreTrimmedFromTheirOwnText) {
    const std::string first = "\f@EXaTam first race\r\n" + horse(5);
    const std::string second = "\f@EXbTam second race\r\n" + horse(4);
    base.write("Quarnell.TXT", first + second);
    std::vector<std::string> names;
    splitReports(base.path(), names);
    ASSERT_EQ(names, (std::vector<std::string>{"EXaTam", "EXbTam"}));
    Settings s = withKinds("E");
    s.maxPerfLines = 3;
    // The test writes no twins itself, so the trimming here works from those that the split made.
    buildIndex(base.path(), names, s, true);
    const std::string a = base.read("EXaTam"), b = base.read("EXbTam");
    // rfind with position 0 matches only at the very start, so this asks whether the text begins
    // with its own heading.
    EXPECT_EQ(a.rfind("\f@EXaTam first race\r\n", 0), 0u) << a;
    EXPECT_EQ(b.rfind("\f@EXbTam second race\r\n", 0), 0u) << b;
    EXPECT_EQ(count(a), 3);
    EXPECT_EQ(count(b), 3);
    joinReports(base.path(), names);
    // The report files are trimmed by now, so the join can give the day text back only from the
    // untrimmed twins.
    EXPECT_EQ(base.read("Quarnell.TXT"), first + second);
}

// The start-up split writes the E reports the index would trim already trimmed:
// every file is the same as after a plain split and a trimming build.
TEST(TrimAtSplit, GivesTheFilesOfASplitAndATrimmingBuild) {
    std::string day = "heading\r\n";
    // The list mixes kinds, has a track that no row holds (Zzz) and uses the tag EXaTam twice, so
    // both ways must also agree on these.
    for (const char* tag : {"EXaTam", "EXbKee", "AXxTam", "EXcBel", "BXxTam", "EXdZzz", "EXaTam"}) {
        day += "\f@" + std::string(tag) + " race\r\n";
        // Over 64 KiB for some reports, so that they reach the files in several pieces.
        for (int h = 0; h < (tag[2] == 'b' ? 300 : 3); ++h) day += TrimFixture::horse(h % 16);
    }
    struct Case {
        const char* kinds;
        const char* letters;
        std::uint16_t limit;
    };
    // The rows cover a normal limit, the limits 0 and 20 that are clamped to 1 and 14, kinds
    // without E, and no track letters at all. In the last two no report may be trimmed.
    for (const Case c : {Case{"AXE", "AKY", 3}, Case{"E", "Y", 0}, Case{"E", "K", 20}, Case{"AXB", "AKY", 3},
                         Case{"AXE", "", 5}}) {
        SCOPED_TRACE(std::string(c.kinds) + "/" + c.letters + "/" + std::to_string(c.limit));
        Settings s = withKinds(c.kinds, c.letters);
        s.maxPerfLines = c.limit;
        // Separate folders keep either way from finding files that the other wrote.
        TempFolder plain, atSplit;
        Names plainNames, atSplitNames;
        plain.write("Quarnell.TXT", day);
        atSplit.write("Quarnell.TXT", day);
        splitReports(plain.path(), plainNames);
        const Names expected = buildIndex(plain.path(), plainNames, s, true);
        // Passing the settings makes the split trim, so the build after it is told not to, and
        // must still give the same list.
        splitReports(atSplit.path(), atSplitNames, &s);
        EXPECT_EQ(buildIndex(atSplit.path(), atSplitNames, s, false), expected);
        EXPECT_EQ(atSplitNames, plainNames);
        // The file names are compared first, so that a file present on one side only is noticed
        // before the contents are read.
        ASSERT_EQ(atSplit.files(), plain.files());
        for (const std::string& file : plain.files()) EXPECT_EQ(atSplit.read(file), plain.read(file)) << file;
    }
}

TEST(ListEntries, DefaultChecksAndFirstNonEmpty) {
    std::vector<ListEntry> entries = entriesFrom({"", "XXxTam", "AXxTam", "", "EXxTam"});
    for (const ListEntry& e : entries) EXPECT_FALSE(e.checked);
    // A check mark on an empty entry is set beforehand to show that the defaults also clear marks
    // and do not only add them.
    entries[0].checked = true;
    applyDefaultChecks(entries);
    EXPECT_EQ(entries, (std::vector<ListEntry>{
                           {"", false}, {"XXxTam", false}, {"AXxTam", true}, {"", false}, {"EXxTam", true}}));
    // Entry 1 is found though it is unchecked: only the name counts.
    EXPECT_EQ(firstNonEmpty(entries), 1);
    EXPECT_EQ(firstNonEmpty(entriesFrom({"", ""})), -1);
    EXPECT_EQ(firstNonEmpty({}), -1);
}

TEST(ListEntries, CarryOverByName) {
    const std::vector<ListEntry> old = {
        {"AXxTam", false}, {"XXxTam", true}, {"", true}, {"", false}, {"BXxTam", false}};
    std::vector<ListEntry> fresh = {{"AXxTam", true}, {"EXxTam", true}, {"XXxTam", false}, {"", false}};
    // XXxTam was selected and now stands at 2. AXxTam and XXxTam take their old marks, EXxTam is
    // new and keeps its own, and the empty entry stays unchecked although an old empty one was
    // checked.
    EXPECT_EQ(carryOverByName(fresh, old, "XXxTam", 0), 2);
    EXPECT_EQ(fresh,
              (std::vector<ListEntry>{{"AXxTam", false}, {"EXxTam", true}, {"XXxTam", true}, {"", false}}));

    std::vector<ListEntry> again = {{"AXxTam", true}, {"", false}, {"", false}};
    EXPECT_EQ(carryOverByName(again, old, "BXxTam", 0), 0);  // no longer listed: the default stays
    EXPECT_EQ(carryOverByName(again, old, "", 0), 2);        // an empty text selects the last empty entry
    // With no entries there is nothing to select, and the -1 passed in comes back.
    std::vector<ListEntry> none;
    EXPECT_EQ(carryOverByName(none, old, "AXxTam", -1), -1);
}
