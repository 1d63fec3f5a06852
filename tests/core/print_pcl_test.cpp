#include "print/Pcl.h"
#include "print/LineStep.h"
#include "print/PclRenderer.h"

#include "io/FileError.h"
#include "tests/core/print_test_files.h"
#include "tests/support/IoFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale>
#include <stdexcept>
#include <regex>

using namespace quarnell;
using quarnell::test::TempFolder;

namespace {

const std::string ESC = "\x1B";

// n lines in blocks of `blockLines` non-blank lines, each block followed by a
// blank line; no terminator after the last line, so the page has exactly n lines.
std::string blockedPage(int n, int blockLines) {
    std::string text;
    for (int k = 1; k <= n; ++k) {
        if (k > 1) text += "\r\n";
        if (k % (blockLines + 1) != 0) text.append("R").append(std::to_string(k));
    }
    return text;
}

std::string render(const std::string& prn, char code, bool legal = false, bool duplex = false) {
    TempFolder folder;
    renderPclJob(folder.write("Quarnell.PRN", prn), folder.file("Quarnell.PCL"), code, legal, duplex);
    return folder.read("Quarnell.PCL");
}

struct Position {
    int y, x;
    std::string text;
};

// The cursor positions of the stream in order, each with the bytes up to the next command.
std::vector<Position> positions(const std::string& pcl) {
    static const std::regex command("\x1B&a0([0-9]+)v0([0-9]+)H([^\x1B\x0C]*)");
    std::vector<Position> out;
    for (auto it = std::sregex_iterator(pcl.begin(), pcl.end(), command); it != std::sregex_iterator(); ++it)
        out.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3]});
    return out;
}

std::ptrdiff_t sheets(const std::string& pcl) {
    return std::count(pcl.begin(), pcl.end(), '\x0C');
}

}  // namespace

TEST(PrintPclCommands, Bytes) {
    EXPECT_EQ(pcl::reset(),
              "\x1B"
              "E");
    EXPECT_EQ(pcl::orientation(false), ESC + "&l0O");
    EXPECT_EQ(pcl::orientation(true), ESC + "&l1O");
    EXPECT_EQ(pcl::duplex(), ESC + "&l1S");
    EXPECT_EQ(pcl::legalPaper(), ESC + "&l3A");
    EXPECT_EQ(pcl::primaryFont(16.67, 8.5), ESC + "(s0p16.67h8.50v0s2b0T");
    EXPECT_EQ(pcl::primaryFont(12, 10), ESC + "(s0p12.00h10.00v0s2b0T");
    EXPECT_EQ(pcl::pc8SymbolSet(), ESC + "(10U");
    EXPECT_EQ(pcl::cursorPosition(90, 1080), ESC + "&a090v01080H");
    EXPECT_EQ(pcl::cursorPosition(0, 0), ESC + "&a00v00H");
}

TEST(PrintPclCommands, FontIgnoresTheLocale) {
    const std::locale before = std::locale::global(std::locale::classic());
    // A named global locale sets the C library's locale too (printf and friends).
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            continue;
        }
        if (std::string(std::localeconv()->decimal_point) == ",") {
            comma = name;
            break;
        }
    }
    if (comma != nullptr) {
        EXPECT_EQ(pcl::primaryFont(16.67, 8.5), ESC + "(s0p16.67h8.50v0s2b0T") << comma;
    }
    std::locale::global(before);
    std::setlocale(LC_ALL, "C");
    if (comma == nullptr) GTEST_SKIP() << "No comma-decimal locale (de_DE.UTF-8, fr_FR.UTF-8) is installed.";
}

TEST(PrintPclRenderer, WorkedExampleByteForByte) {
    const std::string expected = ESC + "E" + ESC + "&l0O" + ESC + "(s0p16.67h8.50v0s2b0T" + ESC + "(10U" +
                                 ESC + "&a090v01080H" + "AAA" + ESC + "&a0210v01080H" + ESC +
                                 "&a0330v01080H" + "BBB" + "\x0C" + ESC + "E";
    EXPECT_EQ(render("AAA\r\n\r\nBBB", 'H'), expected);
}

TEST(PrintPclRenderer, LineSteps) {
    struct Case {
        char code;
        bool legal;
        int lines;
        int advance;
    };
    const Case cases[] = {
        {'H', false, 40, 120},  // 180, limited to 120
        {'H', false, 64, 112},  // 112.5 to even
        {'H', false, 80, 90},  {'H', true, 80, 117},
        {'J', false, 64, 112}, {'J', true, 64, 120},  // 112 * 1.3 = 145.6 -> 146, limited to 120
        {'G', false, 48, 112},                        // 5400 / 48 = 112.5 to even
        {'G', true, 48, 112},                         // no legal factor in landscape
    };
    for (const Case& c : cases) {
        const auto pos = positions(render(blockedPage(c.lines, 1000), c.code, c.legal));
        ASSERT_EQ(static_cast<int>(pos.size()), c.lines) << c.code << c.lines;
        EXPECT_EQ(pos[0].y, 90);
        EXPECT_EQ(pos[1].y - pos[0].y, c.advance) << c.code << " " << c.lines << " legal " << c.legal;
        EXPECT_EQ(pos.back().y, 90 + (c.lines - 1) * c.advance);
    }
}

TEST(PrintPclRenderer, DuplexOnlyInPortraitLegalEverywhere) {
    const std::string page = "A\r\nB\r\n";
    const std::string font6 = ESC + "(s0p16.67h8.50v0s2b0T", font10 = ESC + "(s0p12.00h10.00v0s2b0T";
    const std::string head = ESC + "E";
    EXPECT_EQ(render(page, 'H', false, true).rfind(head + ESC + "&l0O" + ESC + "&l1S" + font6, 0), 0u);
    EXPECT_EQ(
        render(page, 'J', true, true).rfind(head + ESC + "&l0O" + ESC + "&l1S" + ESC + "&l3A" + font10, 0),
        0u);
    EXPECT_EQ(render(page, 'I', true, false).rfind(head + ESC + "&l0O" + ESC + "&l3A" + font10, 0), 0u);
    const std::string landscape = render(page, 'G', true, true);
    EXPECT_EQ(landscape.rfind(head + ESC + "&l1O" + ESC + "&l3A" + font6 + ESC + "(10U", 0), 0u);
    EXPECT_EQ(landscape.find(ESC + "&l1S"), std::string::npos);
}

TEST(PrintPclRenderer, GroupCountsGiveSheets) {
    struct Case {
        char code;
        bool legal;
        int lines;
        long sheets;
    };
    const Case cases[] = {
        {'H', false, 120, 1}, {'H', false, 121, 2}, {'H', true, 156, 1},
        {'H', true, 157, 2},  {'J', false, 90, 1},  {'J', false, 91, 2},
        {'J', true, 117, 1},  {'J', true, 118, 2},  {'J', false, 360, 4},
        {'I', false, 91, 2},  {'G', false, 90, 1},  {'G', false, 181, 2},
        {'G', true, 181, 2},  {'G', true, 91, 1},   {'H', true, 624, 4},
        {'J', false, 480, 6},  // more than 4 x 90 lines: a piece of 360 in four groups, one of 120 in two
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheets(render(blockedPage(c.lines, 5), c.code, c.legal)), c.sheets)
            << c.code << " " << c.lines << " legal " << c.legal;
}

TEST(PrintPclRenderer, LandscapeTwoUp) {
    for (bool legal : {false, true}) {
        const std::string out = render(blockedPage(200, 9), 'G', legal);  // 3 groups
        const int left = legal ? 720 : 180, right = legal ? 5670 : 4050;
        const size_t firstSheet = out.find('\x0C');
        ASSERT_NE(firstSheet, std::string::npos);
        const auto sheet1 = positions(out.substr(0, firstSheet));
        const auto sheet2 = positions(out.substr(firstSheet));
        EXPECT_EQ(sheet1.front().x, left);
        EXPECT_EQ(sheet1.back().x, right);
        EXPECT_TRUE(
            std::all_of(sheet2.begin(), sheet2.end(), [&](const Position& p) { return p.x == left; }));
        EXPECT_EQ(sheets(out), 2);
        EXPECT_EQ(out.substr(out.size() - 3), "\x0C" + ESC + "E");
    }
}

TEST(PrintPclRenderer, BlankLinesBetweenBlocksAndBytesUnchanged) {
    const std::string out = render("\r\n\r\n\xC4\xB3\xC5\x02\xFF\r\n\r\n\r\n\r\nnext\r\n", 'J');
    const auto pos = positions(out);
    ASSERT_EQ(pos.size(), 3u);  // a block, the one blank line, a block
    EXPECT_EQ(pos[0].text, "\xC4\xB3\xC5\x02\xFF");
    EXPECT_EQ(pos[1].text, "");
    EXPECT_EQ(pos[2].text, "next");
    EXPECT_EQ(pos[0].x, 540);
}

TEST(PrintPclRenderer, PagesWithoutPrintableLinesWriteNothing) {
    EXPECT_EQ(render("", 'H'), "");
    EXPECT_EQ(render("\f\f", 'H'), "");
    EXPECT_EQ(render("   \r\n\r\n\f\r\n", 'G'), "");
    const std::string one = render("A\r\n\f\f\r\n", 'J');  // one page, then an all-blank page
    EXPECT_EQ(sheets(one), 1);
    EXPECT_EQ(render("\fsingle", 'H').find("single") != std::string::npos, true);  // one line is printed
}

TEST(PrintPclRenderer, FewerBlocksThanGroups) {
    // 199 lines in layout 'J' need 3 groups, but there are only 2 blocks: the
    // longer one is cut in two
    std::string text = blockedPage(100, 1000) + "\r\n\r\n" + blockedPage(98, 1000);
    std::string out = render(text, 'J');
    EXPECT_EQ(sheets(out), 3);
    EXPECT_EQ(positions(out).size(), 198u);
    // one block of 97 lines gets its two groups, 49 and 48 lines
    out = render(blockedPage(97, 1000), 'J');
    EXPECT_EQ(sheets(out), 2);
    const auto pos = positions(out);
    ASSERT_EQ(pos.size(), 97u);
    EXPECT_EQ(pos[48].text, "R49");
    EXPECT_EQ(pos[49].text, "R50");
    EXPECT_EQ(pos[49].y, 90);             // the second group starts its own sheet
    EXPECT_EQ(pos[1].y - pos[0].y, 120);  // 7200 / 49 = 147, limited
}

TEST(PrintPclRenderer, LongPageKeepsEveryLineInPieces) {
    // 1016 lines in blocks of 11; with L = 90 pieces of 360, 360 and 296 lines in
    // four groups each, with L = 120 pieces of 480, 480 and 56 lines
    const std::string page = blockedPage(1016, 11);
    struct Case {
        char code;
        int linesPerGroup;
        long sheets;
    };
    for (const Case& c : {Case{'J', 90, 12}, Case{'H', 120, 9}, Case{'G', 90, 6}}) {
        const char code = c.code;
        const int linesPerGroup = c.linesPerGroup;
        const std::string out = render(page, code);
        std::vector<std::string> printed;
        for (const Position& p : positions(out))
            if (!p.text.empty()) printed.push_back(p.text);
        std::vector<std::string> expected;
        for (int k = 1; k <= 1016; ++k)
            if (k % 12 != 0) expected.push_back("R" + std::to_string(k));
        EXPECT_EQ(printed, expected) << code;
        // each self-contained piece (reset to reset) holds at most 4 x L lines
        const std::string start = ESC + "E" + ESC + "&l";
        std::size_t pieces = 0;
        for (std::size_t at = out.find(start); at != std::string::npos; ++pieces) {
            const std::size_t next = out.find(start, at + 1);
            const auto lines = positions(out.substr(at, next == std::string::npos ? next : next - at));
            EXPECT_LE(static_cast<int>(lines.size()), 4 * linesPerGroup) << code;
            at = next;
        }
        EXPECT_EQ(pieces, 3u) << code;
        EXPECT_EQ(sheets(out), c.sheets) << code;
    }
}

TEST(PrintPclRenderer, UnknownLayoutWritesNoFile) {
    TempFolder folder;
    renderPclJob(folder.write("Quarnell.PRN", "A\r\n"), folder.file("Quarnell.PCL"), 'K', false, false);
    EXPECT_FALSE(folder.exists("Quarnell.PCL"));
}

TEST(PrintPclRenderer, FileErrorsNameTheFile) {
    TempFolder folder;
    EXPECT_THROW(renderPclJob(folder.file("missing.PRN"), folder.file("Quarnell.PCL"), 'H', false, false),
                 FileError);
    folder.write("Quarnell.PRN", "A\r\n");
    try {
        renderPclJob(folder.file("Quarnell.PRN"), folder.file("no/such/Quarnell.PCL"), 'H', false, false);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("Quarnell.PCL"), std::string::npos);
    }
}

// A disk that fills up part-way, at the first piece of the stream or a later
// one, and a print file that cannot be read to its end: the job fails naming
// the file, and what reached the stream before is the stream's beginning.
TEST(PrintPclRenderer, AFailedWriteOrReadPartWayIsTold) {
    std::string prn;
    for (int page = 0; page < 400; ++page)
        prn += quarnell::test::numberedLines(300, "LINE OF THE PAGE ") + "\f";
    const std::string whole = render(prn, 'H');
    ASSERT_GT(whole.size(), 3u << 20);  // several pieces
    struct Case {
        bool write;  // the stream's file fails, else the print file
        std::size_t after;
    };
    const Case cases[] = {
        {true, 0},  {true, 3000},           {true, (3u << 20) / 2}, {true, whole.size() - 1},
        {false, 0}, {false, prn.size() / 2}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string failing = c.write ? "Quarnell.PCL" : "Quarnell.PRN";
        const quarnell::testing::ScopedSeam seam(c.write ? quarnell::testing::failWritesOf(failing, c.after)
                                                         : quarnell::testing::failReadsOf(failing, c.after));
        try {
            renderPclJob(folder.write("Quarnell.PRN", prn), folder.file("Quarnell.PCL"), 'H', false, false);
            ADD_FAILURE() << failing << ": no error after " << c.after;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(failing), std::string::npos) << e.what();
        }
        const std::string cut = folder.read("Quarnell.PCL");
        if (c.write) {
            EXPECT_EQ(cut.size(), c.after);
        }
        EXPECT_EQ(cut, whole.substr(0, cut.size())) << failing << " after " << c.after;
    }
}

TEST(PrintPclRenderer, EveryPageIsSelfContained) {
    const std::string out = render("A\r\nB\r\n\fC\r\nD\r\n\f", 'H');
    const std::string piece = ESC + "E" + ESC + "&l0O" + ESC + "(s0p16.67h8.50v0s2b0T" + ESC + "(10U";
    EXPECT_EQ(out.find(piece), 0u);
    EXPECT_NE(out.find(piece, 1), std::string::npos);
    EXPECT_EQ(sheets(out), 2);
}

TEST(PrintPclRenderer, RoundingHalvesToEven) {
    EXPECT_EQ(divideRoundEven(7200, 64), 112);    // 112.5
    EXPECT_EQ(divideRoundEven(5400, 48), 112);    // 112.5
    EXPECT_EQ(divideRoundEven(1135, 10), 114);    // 113.5
    EXPECT_EQ(divideRoundEven(13 * 45, 10), 58);  // a legal step of 45: 58.5
    EXPECT_EQ(divideRoundEven(7200, 41), 176);    // 175.6
    EXPECT_EQ(divideRoundEven(7200, 80), 90);
    // a legal group of 100 lines: 72 * 1.3 = 93.6
    const auto pos = positions(render(blockedPage(100, 1000), 'H', true));
    EXPECT_EQ(pos[1].y - pos[0].y, 94);
}
