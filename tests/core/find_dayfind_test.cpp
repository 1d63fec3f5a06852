// The find over the whole day and the watch list: letter case through the code
// page 437 table, hits at a report's first and last line, line numbers counted
// by the program's line rules, cancel, and the watch list file.
#include "find/DayFind.h"
#include "find/TextMatch.h"
#include "find/WatchList.h"

#include "io/FileError.h"
#include "io/TextFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quarnell;
using quarnell::testing::TempFolder;

namespace {

TEST(TextMatch, LetterCaseThroughTheCodePage) {
    struct Case {
        const char* needle;
        const char* text;
        bool found;
    } cases[] = {
        {"gold rush", " 3 GOLD RUSH    ", true},
        {"Gold", "golden", true},
        {"\x8E"
         "rger",
         "\x84"
         "rger",
         true},  // Ärger typed, ärger in the report
        {"\x84"
         "rger",
         "\x8E"
         "RGER",
         true},
        {"\xE4"
         "igma",
         "\xE5"
         "IGMA",
         true},  // Σ and σ
        {"\xE8"
         "i",
         "\xED"
         "I",
         true},  // Φ and φ
        {"\x81"
         "ber",
         "uber", false},           // ü is not u
        {"a", "\xC4\xC4", false},  // box drawing is never a letter
        {"", "anything", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle);
        EXPECT_EQ(TextMatch(c.needle).find(c.text) != std::string::npos, c.found);
    }
    EXPECT_TRUE(TextMatch("Gold").findWord("Fool's GOLD |"));
    EXPECT_FALSE(TextMatch("Gold").findWord("Golden Boy"));
    EXPECT_FALSE(TextMatch("Gold").findWord("Marigold"));
}

struct DayFindFixture : ::testing::Test {
    TempFolder base;
    void SetUp() override {
        // A hit at the first line, in the middle, and at a last line without its end.
        base.write("A01Tam",
                   "\f@A01Tam   Tam  Gold Rush\r\nline two\r\n 3 gold rush      \r\nlast GOLD RUSH");
        base.write("X01Tam", "\f@X01Tam\r\nnothing here\r\n");
        // The text ends at Ctrl-Z: nothing after it is found.
        base.write("B01Tam01", "\x02@B01Tam01\r\n\x1A Gold Rush\r\n");
        // A line holding both needles is one hit, at its first match.
        base.write("E01Tam01", "\f@E01Tam01\r\nSea Biscuit by Gold Rush\r\n");
    }
};

TEST_F(DayFindFixture, EveryHitWithItsReportLineAndText) {
    // A report gone from the folder, or a folder at its name, is passed over.
    std::filesystem::create_directory(base.path() + "D01Tam");
    const std::vector<std::string> tags = {"A01Tam", "X01Tam", "D01Tam", "B01Tam01", "E01Tam01", "Z99Gone"};
    const DayFindResult result = findInDay(base.path(), tags, {"gold rush", "SEA BISCUIT"});
    ASSERT_EQ(result.hits.size(), 4u);
    EXPECT_FALSE(result.cancelled);
    const DayHit& first = result.hits[0];
    EXPECT_EQ(first.tag, "A01Tam");
    EXPECT_EQ(first.line, 1u);
    EXPECT_EQ(first.column, 16u);
    EXPECT_EQ(first.length, 9u);
    EXPECT_EQ(first.text, "\f@A01Tam   Tam  Gold Rush");
    EXPECT_EQ(result.hits[1].line, 3u);
    EXPECT_EQ(result.hits[1].text, " 3 gold rush      ");
    EXPECT_EQ(result.hits[2].line, 4u);
    EXPECT_EQ(result.hits[2].text, "last GOLD RUSH");
    EXPECT_EQ(result.hits[3].tag, "E01Tam01");
    EXPECT_EQ(result.hits[3].line, 2u);
    EXPECT_EQ(result.hits[3].column, 0u);
    EXPECT_EQ(result.hits[3].needle, 1u);

    const DayFindResult firsts = findInDay(base.path(), tags, {"gold rush"}, {}, true);
    ASSERT_EQ(firsts.hits.size(), 2u);
    EXPECT_EQ(firsts.hits[1].tag, "E01Tam01");
}

TEST_F(DayFindFixture, ProgressCountsTheReportsAndCancelStops) {
    const std::vector<std::string> tags = reportsOfList({"A01Tam", "", "X01Tam", "A01Tam", "E01Tam01"});
    EXPECT_EQ(tags, (std::vector<std::string>{"A01Tam", "X01Tam", "E01Tam01"}));
    std::vector<std::size_t> seen;
    const DayFindResult result =
        findInDay(base.path(), tags, {"gold"}, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 3u);
            seen.push_back(done);
            return done < 1;  // stop once the first report is searched
        });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
    ASSERT_EQ(result.hits.size(), 3u);
    EXPECT_EQ(result.hits.back().tag, "A01Tam");
}

TEST(WatchList, KeptInItsFileOneNameALine) {
    TempFolder folder;
    const std::string path = folder.file("Quarnell.WCH");
    EXPECT_TRUE(readWatchList(path).empty());
    std::vector<std::string> names;
    EXPECT_TRUE(addWatchName(names, "  Gold Rush \t"));
    EXPECT_FALSE(addWatchName(names, "GOLD RUSH"));  // already there, whatever the case
    EXPECT_FALSE(addWatchName(names, "   "));
    EXPECT_TRUE(addWatchName(names, "J. M\x81ller"));
    writeWatchList(path, names);
    EXPECT_EQ(readAllBytes(path), "Gold Rush\r\nJ. M\x81ller\r\n");
    EXPECT_EQ(readWatchList(path), names);
    EXPECT_FALSE(fileExists(path + ".part"));

    // A folder where the file should be: the error names the file, nothing is lost.
    std::filesystem::create_directory(folder.file("Blocked.WCH"));
    EXPECT_THROW(writeWatchList(folder.file("Blocked.WCH"), names), FileError);
}

}  // namespace
