// A generated day from the day file to the joined text: decode, split, index,
// trim and join together.
#include "data/Decoder.h"
#include "data/ReportIndex.h"
#include "data/ReportTag.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "tests/support/TempFolder.h"
#include "tools/sample/SampleDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace quarnell;
using quarnell::testing::TempFolder;

namespace {
// The day text as the join gives it back: the lines from the first tagged
// marker line on, CR LF each.
std::string joinedForm(const std::string& textPath) {
    std::string out;
    bool started = false;
    for (const std::string& line : readAllLines(textPath)) {
        // Once a line yields a tag, started stays true, so headings before it are dropped while
        // later untagged lines are kept.
        started = started || reportTag(line).has_value();
        if (started) out += line + "\r\n";
    }
    return out;
}
}  // namespace

TEST(SampleDay, DecodeSplitIndexAndJoinLoseNothing) {
    TempFolder base;
    std::filesystem::create_directory(base / "Data");
    SampleDayOptions options;
    options.reports = 240;
    options.raceDay = 19000;
    writeSampleDayFile(base / "Data/quarnell.dat", options);

    const std::string dat = findDayFile(base / "Data/");
    ASSERT_EQ(dat, base / "Data/quarnell.dat");
    const DayFileHeader header = decodeDayFile(dat, base / "Quarnell.TXT", "7Q");
    EXPECT_EQ(header.raceDay, 19000);
    EXPECT_EQ(raceDateText(header.raceDay), "Fri 05-Dec-2025");
    const std::string decoded = base.read("Quarnell.TXT");
    EXPECT_EQ(decoded.size() % DayFileBlockSize, 0u);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole day texts, as
    // EXPECT_EQ would.
    EXPECT_TRUE(decoded == expectedDecodedText(makeSampleText(options), "7Q"));
    // Must be taken before joinReports, which rewrites this same Quarnell.TXT; read afterwards, it
    // would compare the join with itself.
    const std::string expectedJoin = joinedForm(base / "Quarnell.TXT");

    std::vector<std::string> names;
    splitReports(base.path(), names);
    ASSERT_EQ(names.size(), 240u);
    for (char kind : {'A', 'X', 'E', 'B'})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [kind](const std::string& t) {
            return t[0] == kind;
        })) << kind;

    Settings all;
    // All four kinds are selected because every split name is looked up in the display below.
    all.reportKinds = "AXEB";
    all.maxPerfLines = 2;
    const std::vector<std::string> display = buildIndex(base.path(), names, all, true);
    EXPECT_EQ(display.size() % 15, 0u);
    for (const std::string& tag : names)
        EXPECT_NE(std::find(display.begin(), display.end(), tag), display.end()) << tag;
    for (const std::string& tag : names) {
        if (tag[0] == 'E') {
            // Building the index with maxPerfLines at 2 shortens the E report file but leaves its
            // twin whole, so the strict comparison needs every sample E report to have something
            // to trim.
            EXPECT_LT(base.read(tag).size(), base.read(twinName(tag)).size()) << tag;
        }
    }

    // E reports are joined from their untrimmed twins, which is why the text can still equal the
    // form taken before the index was built.
    joinReports(base.path(), names);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(base.read("Quarnell.TXT") == expectedJoin);
    // The join also removes report files and twins, leaving just the data folder and the day text.
    EXPECT_EQ(base.files(), (std::vector<std::string>{"Data", "Quarnell.TXT"}));
}
