#include "print/PrintJob.h"
#include "print/PrintModes.h"

#include "tests/core/print_test_files.h"

#include <gtest/gtest.h>

using namespace quarnell;
using quarnell::test::TempFolder;

namespace {
const Stamp kStamp{'3', "14:03:09", "0127"};
}

TEST(PrintModes, Table) {
    const char* names[] = {"WIN Portrait 9pt",  "WIN  *reserved*", "WIN Portrait 7pt", "WIN Landscape 7pt",
                           "PCL Portrait 10pt", "PCL  *reserved*", "PCL Portrait 6pt", "PCL Landscape 6pt"};
    const char codes[] = {'J', 'I', 'H', 'G', 'J', 'I', 'H', 'G'};
    for (int m = 0; m < 8; ++m) {
        const std::string& text = PrintModeNames[static_cast<size_t>(m)];
        EXPECT_EQ(text.size(), 29u);
        EXPECT_EQ(text.substr(0, 5), "     ");
        std::string expected = std::string("     ") + names[m];
        expected.resize(29, ' ');
        EXPECT_EQ(text, expected);
        EXPECT_EQ(layoutCode(m), codes[m]);
        EXPECT_EQ(isPclMode(m), m >= 4);
    }
}

TEST(PrintStamp, WeekdayAndTime) {
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    const int weekdays[] = {0, 1, 3, 6};  // Sunday, Monday, Wednesday, Saturday
    const char digits[] = {'7', '1', '3', '6'};
    for (int i = 0; i < 4; ++i) {
        t.tm_wday = weekdays[i];
        const Stamp s = makeStamp(t, "0042");
        EXPECT_EQ(s.weekday, digits[i]);
        EXPECT_EQ(s.time, "09:05:07");
        EXPECT_EQ(s.number, "0042");
    }
    t.tm_hour = 21;
    t.tm_min = 30;
    t.tm_sec = 0;
    EXPECT_EQ(makeStamp(t, "0000").time, "21:30:00");
}

TEST(PrintStamp, StampingCases) {
    const std::string tail = "    3 14:03:09  0127";
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    };
    const std::string pad15(15, '.'), pad16(16, '.'), pad39(39, '.');
    const std::vector<Case> cases = {
        {"position 16 is left unchanged", pad15 + "ID: 1234 more", pad15 + "ID: 1234 more"},
        {"position 17 is stamped", pad16 + "ID: 1234 more", pad16 + "ID: 1234" + tail},
        {"worked example at position 40", pad39 + "ID: ABCD and more text", pad39 + "ID: ABCD" + tail},
        {"only the first ID: counts", pad15 + "ID: 1234 " + pad16 + "ID: 5678",
         pad15 + "ID: 1234 " + pad16 + "ID: 5678"},
        {"first ID: late, second ignored", pad16 + "ID: 1234 ID: 5678", pad16 + "ID: 1234" + tail},
        {"line ends right after ID:", pad16 + "ID: ", pad16 + "ID: " + tail},
        {"fewer than four characters after ID:", pad16 + "ID: 12", pad16 + "ID: 12" + tail},
        {"no ID: at all", "plain line", "plain line"},
        {"ID without the space", pad16 + "ID:1234", pad16 + "ID:1234"},
        {"empty line", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(stampLine(c.line, kStamp), c.expected) << c.name;
    EXPECT_EQ((pad39 + "ID: ABCD").size(), 47u);
}

TEST(PrintStamp, CountWrapsAfter9999) {
    EXPECT_EQ(nextPrintCount(0), 1);
    EXPECT_EQ(nextPrintCount(126), 127);
    EXPECT_EQ(nextPrintCount(9998), 9999);
    EXPECT_EQ(nextPrintCount(9999), 0);
}

TEST(PrintFile, CheckedReportsInListOrderStamped) {
    TempFolder folder;
    const std::string id = std::string(20, ' ') + "ID: 7777 old";
    folder.write("AABTam", "tam 1\r\n" + id + "\r\ntam\f3\r\n");
    folder.write("XXBBel", "bel 1\nbel 2");
    folder.write("EEBAqu", "aqu\r\n");
    const std::vector<ListEntry> entries = {
        {"XXBBel", true}, {"", false}, {"EEBAqu", false}, {"AABTam", true}, {"BBBGone", true},
    };
    const std::string prn = folder.file("Quarnell.PRN");
    writePrintFile(prn, folder.path(), entries, kStamp);
    EXPECT_EQ(folder.read("Quarnell.PRN"), "bel 1\r\nbel 2\r\ntam 1\r\n" + std::string(20, ' ') +
                                               "ID: 7777    3 14:03:09  0127\r\n" + "tam\f3\r\n");

    writePrintFile(prn, folder.path(), {{"BBBGone", true}}, kStamp);  // nothing found: empty file
    EXPECT_EQ(folder.read("Quarnell.PRN"), "");
}

TEST(PrintFile, CurrentViewCopiedUnstamped) {
    TempFolder folder;
    const std::string id = std::string(20, ' ') + "ID: 7777 old";
    folder.write("view", id + "\nline\r\n");
    const std::string prn = folder.file("Quarnell.PRN");
    folder.write("Quarnell.PRN", "old contents");
    writeViewPrintFile(prn, folder.file("view"));
    EXPECT_EQ(folder.read("Quarnell.PRN"), id + "\r\nline\r\n");

    writeViewPrintFile(prn, folder.file("gone"));
    EXPECT_TRUE(folder.exists("Quarnell.PRN"));
    EXPECT_EQ(folder.read("Quarnell.PRN"), "");
    folder.write("Quarnell.PRN", "old contents");
    writeViewPrintFile(prn, "");
    EXPECT_EQ(folder.read("Quarnell.PRN"), "");
}

TEST(PrintFile, UncreatablePrintFileNamesIt) {
    TempFolder folder;
    try {
        writePrintFile(folder.file("none/Quarnell.PRN"), folder.path(), {}, kStamp);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Quarnell.PRN"), std::string::npos);
    }
}
