// The settings file Exec/Quarnell.OPT: reading, writing back, line 4's digits.
#include "settings/Settings.h"

#include "io/FileError.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace quarnell;
using quarnell::testing::TempFolder;

namespace {
// Starts from fresh Settings, so whatever the file leaves out shows up as its default in the
// result.
Settings readFrom(const TempFolder& dir, const std::string& bytes) {
    dir.write("Quarnell.OPT", bytes);
    Settings s;
    readSettings(dir / "Quarnell.OPT", s);
    return s;
}
}  // namespace

// A missing file is no error, and reading must not create one. The written "27" packs the default
// print flags 2 and seven performance lines.
TEST(Settings, MissingFileChangesNothingAndDefaultsAreWritten) {
    TempFolder dir;
    Settings s;
    readSettings(dir / "Quarnell.OPT", s);
    EXPECT_EQ(s.trackLetters, "@ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // no "G" without a file
    EXPECT_FALSE(dir.exists("Quarnell.OPT"));
    writeSettings(dir / "Quarnell.OPT", s);
    EXPECT_EQ(dir.read("Quarnell.OPT"), "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n27\r\n");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"Quarnell.OPT"});  // no part file left
}

TEST(Settings, ReadsTheFourLinesAndWritesThemBack) {
    TempFolder dir;
    Settings s = readFrom(dir, "0000\r\nAX\r\n@K\r\n3A\r\n");
    EXPECT_EQ(s.reservedSetting, "0000");
    EXPECT_EQ(s.reportKinds, "AX");
    EXPECT_EQ(s.trackLetters, "@KG");
    EXPECT_EQ(s.printFlags, 3);
    EXPECT_EQ(s.maxPerfLines, 10);
    writeSettings(dir / "Quarnell.OPT", s);
    EXPECT_EQ(dir.read("Quarnell.OPT"), "0000\r\nAX\r\n@KG\r\n3A\r\n");
}

TEST(Settings, LineFourDigits) {
    struct Case {
        std::string line4;
        std::uint16_t printFlags, maxPerfLines;
    };
    const Case cases[] = {
        {"b", 11, 7},   // a missing second digit keeps its default
        {"?E", 0, 14},  // a non-hex character gives 0
        {"", 2, 7},     // an empty line: both defaults
        {"fF", 15, 15}, {"27xyz", 2, 7},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Settings s = readFrom(dir, "0000\r\nAXE\r\n@A\r\n" + c.line4 + "\r\n");
        EXPECT_EQ(s.printFlags, c.printFlags) << c.line4;
        EXPECT_EQ(s.maxPerfLines, c.maxPerfLines) << c.line4;
        EXPECT_EQ(s.packedOptions, c.line4);
    }
}

TEST(Settings, ShortFileKeepsDefaultsAndStillAppendsG) {
    TempFolder dir;
    Settings s = readFrom(dir, "1234\nB");
    EXPECT_EQ(s.reservedSetting, "1234");
    EXPECT_EQ(s.reportKinds, "B");
    EXPECT_EQ(s.trackLetters, "@ABCDEFGHIJKLMNOPQRSTUVWXYZG");
    EXPECT_EQ(s.packedOptions, "27");
    EXPECT_EQ(s.printFlags, 2);
    EXPECT_EQ(s.maxPerfLines, 7);
}

TEST(Settings, LongLinesAreCutTo31AndGStopsAt31) {
    TempFolder dir;
    const std::string letters31(31, 'L');
    Settings s = readFrom(
        dir, std::string(40, 'R') + "\r\n" + std::string(35, 'K') + "\r\n" + letters31 + "XYZ\r\n5C\r\n");
    EXPECT_EQ(s.reservedSetting, std::string(31, 'R'));
    EXPECT_EQ(s.reportKinds, std::string(31, 'K'));
    EXPECT_EQ(s.trackLetters, letters31);  // already 31: no "G"
    EXPECT_EQ(s.printFlags, 5);
    EXPECT_EQ(s.maxPerfLines, 12);

    // Each run adds one "G" until the text holds 31 characters.
    Settings grow = readFrom(dir, "0000\r\nAXE\r\n" + std::string(30, 'A') + "\r\n27\r\n");
    EXPECT_EQ(grow.trackLetters.size(), 31u);
    writeSettings(dir / "Quarnell.OPT", grow);
    Settings again;
    readSettings(dir / "Quarnell.OPT", again);
    EXPECT_EQ(again.trackLetters, grow.trackLetters);
}

// Each value is written as its last hex digit: 18 is 0x12 and leaves 2, losing duplex, and 30 is
// 0x1E and leaves E, which reads back as 14. Writing also refreshes packedOptions.
TEST(Settings, OnlyFourBitsOfPrintFlagsSurvive) {
    TempFolder dir;
    Settings s;
    s.printFlags = 18;  // mode 2 with duplex
    s.maxPerfLines = 30;
    writeSettings(dir / "Quarnell.OPT", s);
    EXPECT_EQ(s.packedOptions, "2E");
    EXPECT_EQ(dir.read("Quarnell.OPT"), "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n2E\r\n");
}

// The new text goes to a .part file first, so a failure there must leave the settings file as it
// was.
TEST(Settings, FailedWriteKeepsTheOldFile) {
    TempFolder dir;
    dir.write("Quarnell.OPT", "old\r\n");
    std::filesystem::create_directory(dir / "Quarnell.OPT.part");  // the file beside cannot be created
    Settings s;
    EXPECT_THROW(writeSettings(dir / "Quarnell.OPT", s), FileError);
    EXPECT_EQ(dir.read("Quarnell.OPT"), "old\r\n");
}

TEST(Settings, MissingFolderNamesTheFile) {
    TempFolder dir;
    Settings s;
    try {
        writeSettings(dir / "Exec/Quarnell.OPT", s);
        // Reached only if nothing was thrown; without it the test would pass in silence.
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("Exec/Quarnell.OPT"), std::string::npos) << e.what();
    }
}

// formatHex pads with zeros on the left and drops digits on the left that do not fit. parseHex
// takes either case and skips characters that are not hex digits, so "1-2 g3" reads as 0x123, and
// text without any gives 0.
TEST(Settings, HexFormatting) {
    EXPECT_EQ(formatHex(0, 1), "0");
    EXPECT_EQ(formatHex(10, 1), "A");
    EXPECT_EQ(formatHex(0x1F, 1), "F");  // only the rightmost digits remain
    EXPECT_EQ(formatHex(0xAB, 4), "00AB");
    EXPECT_EQ(formatHex(0x12345, 3), "345");
    EXPECT_EQ(formatHex(5, 0), "");
    EXPECT_EQ(parseHex(""), 0u);
    EXPECT_EQ(parseHex("xyz"), 0u);
    EXPECT_EQ(parseHex("aB"), 0xABu);
    EXPECT_EQ(parseHex("1-2 g3"), 0x123u);
}

// PrintFlags packs the print state: the mode, legal paper, duplex; the other
// bits go.
TEST(Settings, PrintFlagsPackAndUnpackThePrintState) {
    // The low three bits are the mode, 8 is legal paper and 16 is duplex, so 11 = 8 + 3 and 18 =
    // 16 + 2. 0xFFE5 has neither 8 nor 16 set and repacks to 5. That is why flags and packed are
    // separate columns.
    struct Case {
        std::uint16_t flags;
        PrintState print;
        std::uint16_t packed;
    };
    const Case cases[] = {
        {2, {2, false, false}, 2}, {11, {3, true, false}, 11},     {18, {2, false, true}, 18},
        {31, {7, true, true}, 31}, {0xFFE5, {5, false, false}, 5}, {0x0000, {0, false, false}, 0},
    };
    for (const Case& c : cases) {
        const PrintState print = unpackPrintFlags(c.flags);
        EXPECT_EQ(print.mode, c.print.mode) << c.flags;
        EXPECT_EQ(print.legal, c.print.legal) << c.flags;
        EXPECT_EQ(print.duplex, c.print.duplex) << c.flags;
        EXPECT_EQ(packPrintFlags(print), c.packed) << c.flags;
    }
}
