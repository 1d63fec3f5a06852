// Splitting the day text into report files and twins, and joining them back.
#include "state/DayLoad.h"
#include "data/Split.h"
#include "data/ScheduleList.h"

#include "io/FileError.h"
#include "data/ReportTag.h"
#include "io/ProgramFiles.h"
#include "io/ByteStream.h"
#include "io/Lines.h"
#include "io/TextFile.h"
#include "tests/support/TempFolder.h"
#include "tools/sample/SampleDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <utility>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>

using namespace quarnell;
using quarnell::testing::TempFolder;

namespace {
const std::string FF = "\f";
const std::string STX = "\x02";

struct SplitFixture : ::testing::Test {
    TempFolder base;
    std::vector<std::string> names;

    void split(const std::string& text) {
        base.write("Quarnell.TXT", text);
        splitReports(base.path(), names);
    }
    void join() { joinReports(base.path(), names); }
    std::string text() const { return base.read("Quarnell.TXT"); }
};
}  // namespace

TEST(ReportTag, MarkerLinesAndTags) {
    EXPECT_TRUE(isMarkerLine("ab\fcd"));
    EXPECT_TRUE(isMarkerLine("\x02"));
    EXPECT_FALSE(isMarkerLine("@ABCDEF"));
    EXPECT_EQ(reportTag("\f@ABCDEF more text"), "ABCDEF");
    EXPECT_EQ(reportTag("x\x02 @ABCDEF\tx"), "ABCDEF");
    EXPECT_EQ(reportTag("\f@ABC\xC4\xB3Z"), "ABC\xC4\xB3Z");  // bytes above 127 belong to the tag
    EXPECT_EQ(reportTag("\f@AB@CD"), "AB@CD");
    EXPECT_EQ(reportTag("@ABCDEF"), std::nullopt);  // not a marker line
    EXPECT_EQ(reportTag("\f no tag"), std::nullopt);
    EXPECT_EQ(reportTag("\f@ ABCDEF"), std::nullopt);  // "@" followed by a space
    EXPECT_EQ(reportTag("\f@"), std::nullopt);
    EXPECT_EQ(reportTag("\f@\x01"
                        "ABC"),
              std::nullopt);
}

TEST(ReportTag, TwinsAreUniquePerTag) {
    EXPECT_EQ(twinName("ABCDEF"), "AB~CDEF");
    EXPECT_NE(twinName("E1aTam"), twinName("E1bTam"));  // tags differing only in character 3
    EXPECT_EQ(twinName("A"), "A~");
    EXPECT_EQ(twinName("ABCDEFGHIJKLMNOPQRS"), "AB~CDEFGHIJKLMNOPQRS");
}

TEST(ReportTag, HostileTagsAreNotTags) {
    const std::string hostile[] = {
        "../../etc/passwd",
        "a/b",
        "AB\\CDEF",
        ".",
        "..",
        "....",
        "AB~DEF",
        "ABCDEF.part",
        "ABC.PART",
        "Quarnell.TXT",
        "quarnell.txt",
        "Quarnell.PRN",
        "Quarnell.PCL",
        "Quarnell.TMP",
        "SimoDump.LST",
        "DATA",
        "Exec",
        "Help",
        "Archive",
        std::string(MaxTagLength + 1, 'E'),
    };
    for (const std::string& tag : hostile) {
        EXPECT_FALSE(usableTag(tag)) << tag;
        EXPECT_EQ(reportTag("\f@" + tag), std::nullopt) << tag;
    }
    // Every name the program keeps in the base folder, however spelt.
    for (std::string_view own : BaseFolderNames) {
        std::string upper(own);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_FALSE(usableTag(own)) << own;
        EXPECT_FALSE(usableTag(upper)) << upper;
    }
    const std::string fine[] = {
        "ABCDEF", ".hidden", "A.B", "AXxTam1234567890123", "Quarnell.TXT2", std::string(MaxTagLength, 'E')};
    for (const std::string& tag : fine) EXPECT_TRUE(usableTag(tag)) << tag;
}

TEST_F(SplitFixture, HeadingLinesDroppedAndReportsWithTwins) {
    split("heading 1\r\nheading 2\r\n" + FF + "@AXxTam page 1\r\nA1\r\n" + STX + "@EXxBel\r\nE1\r\nE2\r\n" +
          FF + "@BXxGPx\r\nB1");
    EXPECT_EQ(names, (std::vector<std::string>{"AXxTam", "EXxBel", "BXxGPx"}));
    EXPECT_EQ(base.read("AXxTam"), FF + "@AXxTam page 1\r\nA1\r\n");
    EXPECT_EQ(base.read("AX~xTam"), base.read("AXxTam"));
    EXPECT_EQ(base.read("EXxBel"), STX + "@EXxBel\r\nE1\r\nE2\r\n");
    EXPECT_EQ(base.read("BX~xGPx"), FF + "@BXxGPx\r\nB1\r\n");
    EXPECT_EQ(base.files().size(), 7u);

    join();
    EXPECT_EQ(text(),
              FF + "@AXxTam page 1\r\nA1\r\n" + STX + "@EXxBel\r\nE1\r\nE2\r\n" + FF + "@BXxGPx\r\nB1\r\n");
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(base.files(), std::vector<std::string>{"Quarnell.TXT"});
}

TEST_F(SplitFixture, UntaggedMarkerLinesStayInTheReport) {
    const std::string report = FF + "@AXxTam\r\n" + FF + " page 2 without a tag\r\n" + FF +
                               "@ not a tag\r\n" + "@AXxBel on a plain line\r\n" + STX + "@\r\nend\r\n";
    split(report);
    EXPECT_EQ(names, std::vector<std::string>{"AXxTam"});
    EXPECT_EQ(base.read("AXxTam"), report);
}

TEST_F(SplitFixture, TextWithoutTagsGivesNoReportsAndStaysAsItIs) {
    split("only\r\n" + FF + "headings\r\n");
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(base.files(), std::vector<std::string>{"Quarnell.TXT"});
    join();
    EXPECT_EQ(text(), "only\r\n" + FF + "headings\r\n");
}

TEST_F(SplitFixture, LineRulesApply) {
    split(FF +
          "@AXxTam\nlone\rCR\r\n\x1A"
          "after the end\r\n" +
          FF + "@AXxBel\r\n");
    EXPECT_EQ(names, std::vector<std::string>{"AXxTam"});
    EXPECT_EQ(base.read("AXxTam"), FF + "@AXxTam\r\nloneCR\r\n");
}

TEST_F(SplitFixture, RepeatedTagKeepsTheLaterSectionOnce) {
    split(FF + "@AXxTam\r\nfirst\r\n" + FF + "@AXxBel\r\nbel\r\n" + FF + "@AXxTam\r\nsecond\r\n");
    EXPECT_EQ(names, (std::vector<std::string>{"AXxTam", "AXxBel", "AXxTam"}));
    EXPECT_EQ(base.read("AXxTam"), FF + "@AXxTam\r\nsecond\r\n");
    join();
    EXPECT_EQ(text(), FF + "@AXxTam\r\nsecond\r\n" + FF + "@AXxBel\r\nbel\r\n");
}

TEST_F(SplitFixture, EReportsJoinFromTheirTwinsOthersFromTheirFiles) {
    split(FF + "@EXaTam\r\nfull 1\r\nfull 2\r\n" + FF + "@EXbTam\r\nother E\r\n" + FF + "@AXxTam\r\nA\r\n");
    base.write("EXaTam", "trimmed\r\n");
    base.write("AXxTam", FF + "@AXxTam\r\nedited\r\n");
    // Tags differing only in character 3 have their own twins.
    EXPECT_EQ(base.read("EX~aTam"), FF + "@EXaTam\r\nfull 1\r\nfull 2\r\n");
    EXPECT_EQ(base.read("EX~bTam"), FF + "@EXbTam\r\nother E\r\n");
    join();
    EXPECT_EQ(text(), FF + "@EXaTam\r\nfull 1\r\nfull 2\r\n" + FF + "@EXbTam\r\nother E\r\n" + FF +
                          "@AXxTam\r\nedited\r\n");
    EXPECT_EQ(base.files(), std::vector<std::string>{"Quarnell.TXT"});
}

TEST_F(SplitFixture, HostileTagLinesStayInTheCurrentReport) {
    const std::string report = FF + "@AXxTam\r\n" + FF + "@../escape\r\n" + FF + "@..\r\n" + FF +
                               "@Quarnell.TXT\r\n" + FF + "@AB~DEF\r\n" + FF + "@x\\y\r\n" + FF +
                               "@AXxTam.part\r\n";
    split(report);
    EXPECT_EQ(names, std::vector<std::string>{"AXxTam"});
    EXPECT_EQ(base.read("AXxTam"), report);
    EXPECT_EQ(base.files(), (std::vector<std::string>{"AXxTam", "AX~xTam", "Quarnell.TXT"}));
    EXPECT_FALSE(std::filesystem::exists(base.path() + "../escape"));
}

TEST_F(SplitFixture, LongTagsKeepTheirFullName) {
    const std::string tag = "AXxTam-with-a-long-name";
    split(FF + "@" + tag + "\r\nline\r\n");
    EXPECT_EQ(names, std::vector<std::string>{tag});
    EXPECT_TRUE(base.exists(tag));
    join();
    EXPECT_EQ(text(), FF + "@" + tag + "\r\nline\r\n");
    EXPECT_EQ(base.files(), std::vector<std::string>{"Quarnell.TXT"});
}

TEST_F(SplitFixture, JoinTakesTheOtherFileWhenOneIsMissing) {
    split(FF + "@AXaTam\r\na\r\n" + FF + "@AXbTam\r\nb\r\n" + FF + "@EXcTam\r\nc\r\n");
    std::filesystem::remove(base / "AX~aTam");  // twin deleted by hand
    std::filesystem::remove(base / "AXbTam");   // report file deleted by hand: its twin holds it
    base.write("EXcTam", FF + "@EXcTam\r\ntrimmed c\r\n");
    std::filesystem::remove(base / "EX~cTam");  // E twin gone: the trimmed report is the best left
    ASSERT_NO_THROW(join());
    EXPECT_EQ(text(), FF + "@AXaTam\r\na\r\n" + FF + "@AXbTam\r\nb\r\n" + FF + "@EXcTam\r\ntrimmed c\r\n");
    EXPECT_EQ(base.files(), std::vector<std::string>{"Quarnell.TXT"});
}

TEST_F(SplitFixture, JoinWithAReportMissingKeepsTheTextAndNamesIt) {
    const std::string day = FF + "@AXaTam\r\na\r\n" + FF + "@EXbTam\r\nb\r\n" + FF + "@AXcTam\r\nc\r\n";
    for (const char* missing : {"AXaTam", "EXbTam", "AXcTam"}) {
        SCOPED_TRACE(missing);
        split(day);
        std::filesystem::remove(base / missing);
        std::filesystem::remove(base / twinName(missing));
        try {
            join();
            ADD_FAILURE() << "the join went on without " << missing;
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), base / missing);
            EXPECT_NE(std::string(e.what()).find("Quarnell.TXT"), std::string::npos) << e.what();
        }
        EXPECT_EQ(text(), day);
        EXPECT_EQ(names.size(), 3u);
        EXPECT_EQ(base.files().size(), 5u);  // the text and the two other reports' files
        for (const std::string& file : base.files())
            if (file != "Quarnell.TXT") std::filesystem::remove(base / file);
    }
}

TEST_F(SplitFixture, FailedJoinKeepsTheTextAndEveryReport) {
    split("old heading\r\n" + FF + "@AXxTam\r\na\r\n");
    std::filesystem::create_directory(base / "Quarnell.TXT.part");  // the new text cannot be written
    EXPECT_THROW(join(), FileError);
    EXPECT_EQ(names, std::vector<std::string>{"AXxTam"});
    EXPECT_EQ(text(), "old heading\r\n" + FF + "@AXxTam\r\na\r\n");
    EXPECT_TRUE(base.exists("AXxTam"));
    EXPECT_TRUE(base.exists("AX~xTam"));

    std::filesystem::remove(base / "Quarnell.TXT.part");
    join();  // closing again joins
    EXPECT_EQ(text(), FF + "@AXxTam\r\na\r\n");
    join();  // and a further join changes nothing
    EXPECT_EQ(text(), FF + "@AXxTam\r\na\r\n");
}

TEST_F(SplitFixture, JoinTouchesOnlyFilesOfUsableTags) {
    split(FF + "@AXxTam\r\na\r\n");
    std::filesystem::create_directory(base / "sub");
    base.write("sub/keep", "keep");
    names.insert(names.begin(), "sub/keep");
    join();
    EXPECT_EQ(text(), FF + "@AXxTam\r\na\r\n");
    EXPECT_EQ(base.read("sub/keep"), "keep");
}

TEST_F(SplitFixture, JoinWithoutDayTextDoesNothing) {
    split(FF + "@AXxTam\r\na\r\n");
    std::filesystem::remove(base / "Quarnell.TXT");
    join();
    EXPECT_FALSE(base.exists("Quarnell.TXT"));
    EXPECT_EQ(names, std::vector<std::string>{"AXxTam"});
    EXPECT_TRUE(base.exists("AXxTam"));
}

TEST_F(SplitFixture, SplitFailingPartWayLeavesTheDayTextWhole) {
    const std::string day =
        FF + "@AXaTam\r\na\r\n" + FF + "@EXbTam\r\nb\r\n" + FF + "@AXcTam\r\nc\r\n" + FF + "@AXdTam\r\nd\r\n";
    // The third report's file, then its twin, cannot be created: a folder stands there.
    for (const char* refused : {"AXcTam", "AX~cTam"}) {
        SCOPED_TRACE(refused);
        std::filesystem::create_directory(base / refused);
        try {
            split(day);
            ADD_FAILURE() << "the split did not fail";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), base / refused);
        }
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(base.files(), (std::vector<std::string>{refused, "Quarnell.TXT"}));  // the folder stays

        join();  // the close after it
        EXPECT_EQ(text(), day);
        std::filesystem::remove(base / refused);
    }
}

TEST_F(SplitFixture, SplitAndJoinTellHowFarTheyAre) {
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    const ReportProgress record = [&](std::size_t done, std::size_t total) {
        steps.emplace_back(done, total);
    };
    base.write("Quarnell.TXT", FF + "@AXaTam\r\na\r\n" + FF + "@AXbTam\r\nb\r\n" + FF + "@EXcTam\r\nc\r\n");
    splitReports(base.path(), names, nullptr, record);
    EXPECT_EQ(steps, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 0}, {2, 0}, {3, 0}}));
    steps.clear();
    joinReports(base.path(), names, record);
    EXPECT_EQ(steps, (std::vector<std::pair<std::size_t, std::size_t>>{
                         {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}));
}

TEST_F(SplitFixture, NoCapacityLimits) {
    std::string day;
    for (int i = 0; i < 1100; ++i) day += FF + "@AX" + std::to_string(i) + "Tam\r\nline\r\n";
    split(day);
    ASSERT_EQ(names.size(), 1100u);
    EXPECT_EQ(names[1099], "AX1099Tam");
    join();
    EXPECT_EQ(text(), day);
    EXPECT_EQ(base.files().size(), 1u);
}

TEST_F(SplitFixture, RoundTripOfADayText) {
    std::string day = "DAY HEADING\r\n";
    std::string reports;
    for (const char* tag : {"AXxAqu", "XXxAqu", "EXxAqu", "BXxAqu", "AXxKee", "EXyKee"}) {
        reports += FF + "@" + tag + " \xC4\xC4 Race Day\r\n";
        for (int i = 0; i < 40; ++i) reports += std::string(tag) + " \xB3 line " + std::to_string(i) + "\r\n";
        reports += FF + " continued\r\n\r\n";
    }
    split(day + reports);
    const std::vector<std::string> first = names;
    join();
    EXPECT_EQ(text(), reports);
    split(text());
    EXPECT_EQ(names, first);
    join();
    EXPECT_EQ(text(), reports);
}

TEST(Schedule, LoadsEveryLineCutTo63) {
    TempFolder base;
    std::string list;
    for (int i = 1; i <= 600; ++i) list += "     " + std::to_string(i) + std::string(70, '.') + "\r\n";
    base.write("SimoDump.LST", list);
    std::vector<std::string> lines{"stale"};
    loadSchedule(base / "SimoDump.LST", lines);
    ASSERT_EQ(lines.size(), 600u);
    EXPECT_EQ(lines[0].size(), 63u);
    EXPECT_EQ(lines[599].substr(0, 8), "     600");

    EXPECT_THROW(loadSchedule(base / "missing.LST", lines), FileError);
}

TEST(Schedule, DayLoadReadsScheduleThenSplitsThenIndexes) {
    TempFolder base;
    AppState state;
    state.baseFolder = base.path();
    state.perfLinesChanged = false;
    state.reportNames = {"old"};
    std::size_t indexing = 0;
    DayLoadProgress progress;
    progress.indexing = [&](std::size_t reports) { indexing = reports; };
    EXPECT_THROW(loadDayReports(state, ScheduleLoad::Always, progress),
                 FileError);  // no schedule: nothing split
    EXPECT_EQ(state.reportNames, std::vector<std::string>{"old"});
    EXPECT_EQ(indexing, 0u);

    base.write("SimoDump.LST", " 1:05 - 1 Tam\r\n 1:30 - 2 Bel\r\n");
    base.write("Quarnell.TXT", FF + "@AXxTam\r\n" + FF + "@EXxTam\r\n");
    const std::vector<ListEntry> entries = loadDayReports(state, ScheduleLoad::Always, progress);
    EXPECT_EQ(state.scheduleLines.size(), 2u);
    EXPECT_EQ(state.reportNames, (std::vector<std::string>{"AXxTam", "EXxTam"}));
    EXPECT_TRUE(state.perfLinesChanged);  // later index builds trim the fresh E reports
    EXPECT_EQ(indexing, 2u);
    // The list of the day, checked by the default rules.
    for (const std::string tag : {"AXxTam", "EXxTam"}) {
        const auto found =
            std::find_if(entries.begin(), entries.end(), [&](const ListEntry& e) { return e.text == tag; });
        ASSERT_NE(found, entries.end()) << tag;
        EXPECT_TRUE(found->checked) << tag;
    }
}

// A load that keeps a schedule in memory reads the file only when none is.
TEST(Schedule, DayLoadKeepsALoadedScheduleWhenAsked) {
    TempFolder base;
    base.write("SimoDump.LST", " 1:05 - 1 Tam\r\n");
    base.write("Quarnell.TXT", FF + "@AXxTam\r\n");
    struct Case {
        ScheduleLoad schedule;
        std::vector<std::string> before, after;
    };
    const Case cases[] = {
        {ScheduleLoad::Always, {"kept 1", "kept 2"}, {" 1:05 - 1 Tam"}},
        {ScheduleLoad::WhenNoneYet, {"kept 1", "kept 2"}, {"kept 1", "kept 2"}},
        {ScheduleLoad::WhenNoneYet, {}, {" 1:05 - 1 Tam"}},
    };
    for (const Case& c : cases) {
        AppState state;
        state.baseFolder = base.path();
        state.scheduleLines = c.before;
        loadDayReports(state, c.schedule);
        EXPECT_EQ(state.scheduleLines, c.after) << c.before.size();
        EXPECT_EQ(state.reportNames, std::vector<std::string>{"AXxTam"});
    }
}

namespace {
// The report files the line rules give for a text, built line by line from
// splitLines (the in-memory twin of LineReader): tag -> bytes, in tag order.
std::map<std::string, std::string> expectedReports(const std::string& text, std::vector<std::string>& tags) {
    std::map<std::string, std::string> files;
    std::string current;
    for (const std::string& line : splitLines(text)) {
        if (std::optional<std::string> tag = reportTag(line)) {
            current = *tag;
            tags.push_back(current);
            files[current].clear();
        }
        if (!current.empty()) files[current] += line + "\r\n";
    }
    return files;
}

// A text with every kind of line the rules mend: a lone CR, LF without CR, a
// CR inside a line, a marker without a tag, "@" before a space, form feeds and
// byte 2 in several places, a repeated tag, a Ctrl-Z with bytes after it.
std::string awkwardText() {
    return "heading\r\n\f no tag here\r\n" + FF + "@AXaTam\r\nplain\r\nlf only\ncr\rinside\r\n" + STX +
           "@ x\r\n" + "mid" + FF + "@ABbTam rest\r\n\r\n\r\n" + STX + "@EXcKee\r\nE line\r\n" + FF +
           "@AXaTam\r\nagain\r\nlast" + "\x1A" + "after the end\r\n" + FF + "@AXzTam\r\n";
}
}  // namespace

// The split takes the text in pieces (the file's chunks, the decoder's
// batches): pieces of any size give the files the line rules give.
TEST(ReportSplitter, PiecesOfAnySizeGiveTheFilesOfTheLineRules) {
    for (const std::string& text : {awkwardText(), FF + "@AXaTam\r\nno end of line", std::string("\r"),
                                    FF + "@AXaTam\r\nends in CR\r"}) {
        std::vector<std::string> expectedTags;
        const std::map<std::string, std::string> expected = expectedReports(text, expectedTags);
        for (std::size_t piece :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, text.size()}) {
            TempFolder base;
            std::vector<std::string> names;
            ReportSplitter splitter(base.path(), names);
            for (std::size_t at = 0; at < text.size(); at += piece)
                splitter.feed(std::string_view(text).substr(at, piece));
            splitter.finish();
            EXPECT_EQ(names, expectedTags) << "pieces of " << piece;
            for (const auto& [tag, bytes] : expected) {
                EXPECT_EQ(base.read(tag), bytes) << tag << ", pieces of " << piece;
                EXPECT_EQ(base.read(twinName(tag)), bytes) << tag << ", pieces of " << piece;
            }
            EXPECT_EQ(base.files().size(), 2 * expected.size()) << "pieces of " << piece;
        }
    }
}

// A twin other than E is a second name of its report file; a later write of
// the report file (the scratch editor's, the trim's) leaves the twin as the
// split made it. E twins are files of their own.
TEST_F(SplitFixture, TwinsOtherThanEShareTheReportFilesBytes) {
    split(FF + "@AXaTam\r\nA line\r\n" + FF + "@EXbTam\r\nE line\r\n");
    const auto oneFile = [&](const std::string& a, const std::string& b) {
        return std::filesystem::equivalent(base / a, base / b);
    };
    EXPECT_TRUE(oneFile("AXaTam", "AX~aTam"));
    EXPECT_FALSE(oneFile("EXbTam", "EX~bTam"));
    writeAllBytesSafely(base / "AXaTam", FF + "@AXaTam\r\nscratched\r\n");
    EXPECT_EQ(base.read("AX~aTam"), FF + "@AXaTam\r\nA line\r\n");
    join();
    EXPECT_EQ(text(), FF + "@AXaTam\r\nscratched\r\n" + FF + "@EXbTam\r\nE line\r\n");
    EXPECT_EQ(base.files(), std::vector<std::string>{"Quarnell.TXT"});
}

// The start decodes and splits in one pass: the same day text, report files
// and names as a decoding followed by a split of the text, trims included.
TEST(DecodeAndSplit, GivesWhatDecodingThenSplittingGives) {
    SampleDayOptions options;
    options.reports = 40;
    Settings settings;
    settings.maxPerfLines = 3;
    TempFolder oneByOne;
    TempFolder onePass;
    for (const TempFolder* f : {&oneByOne, &onePass}) {
        std::filesystem::create_directories(f->path() + DataFolder);
        writeSampleDayFile(f->path() + DataFolder + DayFileName, options);
    }
    std::vector<std::string> expectedNames;
    decodeDayFile(oneByOne.path() + DataFolder + DayFileName, oneByOne.path() + DayTextFile, "7Q");
    splitReports(oneByOne.path(), expectedNames, &settings);

    std::vector<std::string> names;
    std::exception_ptr splitError;
    const DecodedDay day = decodeAndSplit(onePass.path() + DataFolder + DayFileName, onePass.path(), "7Q",
                                          names, splitError, &settings);
    EXPECT_FALSE(splitError);
    EXPECT_FALSE(day.cutShort());
    EXPECT_EQ(names, expectedNames);
    ASSERT_EQ(onePass.files(), oneByOne.files());
    for (const std::string& name : oneByOne.files())
        if (name != "Data") {
            EXPECT_EQ(onePass.read(name), oneByOne.read(name)) << name;
        }
}

// A split that fails in the one pass leaves the day text decoded whole and no
// report file; the error names the file, and the names are empty.
TEST(DecodeAndSplit, AFailingSplitStillWritesTheWholeDayText) {
    TempFolder base;
    std::filesystem::create_directories(base.path() + DataFolder);
    const std::string text = FF + "@AXaTam\r\na\r\n" + FF + "@AXbTam\r\nb\r\n";
    base.write(std::string(DataFolder) + DayFileName, encodeDayFile(text, 19000));
    std::filesystem::create_directory(base / "AXbTam");  // a report file that cannot be made
    std::vector<std::string> names;
    std::exception_ptr splitError;
    decodeAndSplit(base.path() + DataFolder + DayFileName, base.path(), "0000", names, splitError);
    ASSERT_TRUE(splitError);
    try {
        std::rethrow_exception(splitError);
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), base / "AXbTam");
    }
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(base.read(DayTextFile), expectedDecodedText(text, "0000"));
    EXPECT_EQ(base.files(), (std::vector<std::string>{"AXbTam", "Data", "Quarnell.TXT"}));
}

// The close's join deletes the report files while deletions are quick; once
// one waits on the disk (here: the seam holds the first one up), it moves the
// rest aside (a rename never waits as a deletion may) for a later deletion:
// the day text is complete before, and no report name is left meanwhile for a
// next start to meet.
TEST_F(SplitFixture, TheClosesJoinMovesTheFilesAsideOnceADeletionWaits) {
    split(FF + "@AXaTam\r\nA line\r\n" + FF + "@EXbTam\r\nE line\r\n");
    IoSeam slow;
    bool first = true;
    slow.step = [&](IoStep step, const std::string&) {
        if (step == IoStep::Remove && std::exchange(first, false))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    setIoSeam(slow);
    std::vector<std::string> retired;
    joinReports(base.path(), names, {}, &retired);
    setIoSeam({});
    EXPECT_EQ(text(), FF + "@AXaTam\r\nA line\r\n" + FF + "@EXbTam\r\nE line\r\n");
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(base.files(),
              (std::vector<std::string>{"AX~aTam.part", "EXbTam.part", "EX~bTam.part", "Quarnell.TXT"}));
    EXPECT_EQ(retired.size(), 3u);
    removeRetiredFiles(retired);
    EXPECT_TRUE(retired.empty());
    EXPECT_EQ(base.files(), std::vector<std::string>{"Quarnell.TXT"});
}
