#include "print/CanvasRenderer.h"

#include "io/FileError.h"
#include "tests/core/print_test_files.h"
#include "tests/support/RecordingPrinter.h"

#include <gtest/gtest.h>

using namespace quarnell;
using quarnell::test::DrawnText;
using quarnell::test::PrinterCall;
using quarnell::test::RecordingPrinter;
using quarnell::test::TempFolder;
using Kind = quarnell::test::PrinterCall::Kind;

namespace {

// Letter at 300 dpi, printable 8 x 10.5 inches; legal 8 x 13.5 inches.
constexpr int kLetterW = 2400, kLetterH = 3150, kLegalH = 4050;

// n non-blank lines in blocks of blockLines, a blank line after each block,
// CR LF after every line (so the page gets one more, empty line).
std::string blockedLines(int n, int blockLines, const std::string& prefix = "R") {
    std::string text;
    for (int k = 1; k <= n; ++k)
        text += (k % (blockLines + 1) != 0 ? prefix + std::to_string(k) : std::string()) + "\r\n";
    return text;
}

struct Run {
    RecordingPrinter printer;
    bool legal = false;
    std::vector<DrawnText> texts;
};

std::unique_ptr<Run> print(const std::string& prn, char code, int height = kLetterH,
                           bool legalBefore = false) {
    TempFolder folder;
    auto run = std::make_unique<Run>();
    run->printer.portraitWidth = kLetterW;
    run->printer.portraitHeight = height;
    run->legal = legalBefore;
    printOnCanvas(run->printer, folder.write("Quarnell.PRN", prn), code, run->legal);
    run->texts = run->printer.texts();
    return run;
}

}  // namespace

TEST(PrintCanvas, PortraitPositionsFontAndDocument) {
    const auto run = print(blockedLines(30, 1000), 'J');
    const auto& calls = run->printer.calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::SetOrientation);
    EXPECT_EQ(calls[0].orientation, Orientation::Portrait);
    EXPECT_EQ(calls[1].kind, Kind::BeginDoc);
    EXPECT_EQ(calls.back().kind, Kind::EndDoc);
    ASSERT_EQ(run->texts.size(), 30u);
    // W = 2400 * 15/16 = 2250, H = 3150 * 20/21 = 3000; x = 2250 * 765 / 5400 = 318.75
    EXPECT_EQ(run->texts[0].x, 318);
    EXPECT_EQ(run->texts[0].y, 37);  // 3000 * 90 / 7200 = 37.5
    EXPECT_EQ(run->texts[0].text, "R1");
    EXPECT_EQ(run->texts[1].y - run->texts[0].y, 100);  // 3000 / 30
    EXPECT_EQ(run->texts[0].font, (FontSpec{"Courier New", 9, true}));
    EXPECT_EQ(run->printer.count(Kind::NewPage), 0);

    const auto seven = print(blockedLines(30, 1000), 'H');
    EXPECT_EQ(seven->texts[0].x, 512);  // 2250 * 1230 / 5400 = 512.5
    EXPECT_EQ(seven->texts[0].font, (FontSpec{"Courier New", 7, true}));
    EXPECT_EQ(print(blockedLines(30, 1000), 'I')->printer.calls, run->printer.calls);
}

TEST(PrintCanvas, LineStepsAndLimit) {
    struct Case {
        char code;
        int lines;
        int advance;
    };
    const Case cases[] = {
        {'J', 30, 100}, {'J', 64, 47},  // 46.875
        {'H', 48, 62},                  // 62.5 to even
        {'H', 80, 38},                  // 37.5 to even
        {'J', 10, 120},                 // 300, limited to 120
        {'G', 36, 62},                  // landscape H = 2400 * 15/16 = 2250: 62.5 to even
        {'G', 48, 47},
    };
    for (const Case& c : cases) {
        const auto run = print(blockedLines(c.lines, 1000), c.code);
        ASSERT_EQ(static_cast<int>(run->texts.size()), c.lines);
        EXPECT_EQ(run->texts[1].y - run->texts[0].y, c.advance) << c.code << " " << c.lines;
        EXPECT_EQ(run->texts.back().y, run->texts[0].y + (c.lines - 1) * c.advance);
    }
}

TEST(PrintCanvas, StepLimitMeasuresTheSameAtAnyResolution) {
    // a letter page (printable 8 x 10.5 inches) at each resolution; 10 lines
    // would get a tenth of the usable height, but the limit is 0.4 inch
    struct Case {
        int dpi;
        int limit;
    };
    for (const Case c : {Case{300, 120}, Case{600, 240}, Case{1200, 480}}) {
        TempFolder folder;
        RecordingPrinter printer(8 * c.dpi, 21 * c.dpi / 2);
        printer.dpi = c.dpi;
        bool legal = false;
        printOnCanvas(printer, folder.write("Quarnell.PRN", blockedLines(10, 1000)), 'J', legal);
        const auto texts = printer.texts();
        ASSERT_EQ(texts.size(), 10u);
        EXPECT_EQ(texts[1].y - texts[0].y, c.limit) << c.dpi;
        EXPECT_EQ(texts[0].y, c.dpi / 8) << c.dpi;  // 90 grid units of 7200 over 10 inches
    }
}

TEST(PrintCanvas, BlankLineBetweenBlocksIsOneAdvance) {
    const auto run = print("A\r\nB\r\n\r\n\r\n\r\nC\r\n", 'J');  // height 4: step 750, limited
    ASSERT_EQ(run->texts.size(), 3u);
    EXPECT_EQ(run->texts[1].y - run->texts[0].y, 120);
    EXPECT_EQ(run->texts[2].y - run->texts[1].y, 240);
}

TEST(PrintCanvas, PortraitSheetBreaks) {
    // 200 lines in layout 'J' (L = 90): three groups on three sheets
    auto run = print(blockedLines(200, 9), 'J');
    EXPECT_EQ(run->printer.count(Kind::NewPage), 2);
    EXPECT_EQ(run->texts.back().sheet, 2);
    for (const auto& t : run->texts) EXPECT_EQ(t.x, 318);

    // 121 lines in the 7-point layout give two groups; 119 + the extra empty line one
    EXPECT_EQ(print(blockedLines(120, 9), 'H')->printer.count(Kind::NewPage), 1);
    EXPECT_EQ(print(blockedLines(119, 9), 'H')->printer.count(Kind::NewPage), 0);
    // 360 lines in layout 'J': four groups, not five
    EXPECT_EQ(print(blockedLines(359, 9), 'J')->printer.count(Kind::NewPage), 3);
    // 401 lines: more than 4 x 90, so a piece of 360 lines in four groups, then one of 41
    EXPECT_EQ(print(blockedLines(400, 9), 'J')->printer.count(Kind::NewPage), 4);
}

TEST(PrintCanvas, LongPageKeepsEveryLineInPieces) {
    // 1016 lines in blocks of 11 (and the empty last line): pieces of 360,
    // 360 and 297 lines, four groups on four sheets each
    const auto run = print(blockedLines(1016, 11), 'J');
    std::vector<std::string> drawn, expected;
    for (const auto& t : run->texts) drawn.push_back(t.text);
    for (int k = 1; k <= 1016; ++k)
        if (k % 12 != 0) expected.push_back("R" + std::to_string(k));
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(run->printer.count(Kind::NewPage), 11);
    for (const auto& t : run->texts) EXPECT_LT(t.y, kLetterH - 40) << t.text;  // on the sheet
}

TEST(PrintCanvas, OneLongBlockStillGetsItsGroups) {
    // 97 lines and the empty last line in layout 'J': two groups of 49 and 48 lines
    const auto run = print(blockedLines(97, 1000), 'J');
    ASSERT_EQ(run->texts.size(), 97u);
    EXPECT_EQ(run->printer.count(Kind::NewPage), 1);
    EXPECT_EQ(run->texts[49].sheet, 1);
    EXPECT_EQ(run->texts[49].y, run->texts[0].y);
    EXPECT_EQ(run->texts[1].y - run->texts[0].y, 61);  // 3000 / 49 = 61.2
}

TEST(PrintCanvas, NewPageOnlyBetweenPrintedPages) {
    struct Case {
        const char* name;
        std::string prn;
        int newPages;
        int texts;
    };
    const std::vector<Case> cases = {
        {"two pages", "A\r\nB\r\n\fC\r\nD\r\n", 1, 4},
        {"final form feed: no empty sheet", "A\r\nB\r\n\fC\r\nD\r\n\f", 1, 4},
        {"one-line pages are skipped", "\f\fheading\fA\r\nB\r\n\fonly", 0, 2},
        {"page of two empty lines at the end", "A\r\nB\r\n\f\r\n", 0, 2},
        {"0x02 ends a page",
         "A\r\nB\r\n\x02"
         "C\r\nD\r\n",
         1, 4},
        {"empty file", "", 0, 0},
        // 361 lines in one block: a piece of 360 in four groups, then the last
        // line alone, which continues the page and is printed
        {"one-line piece of a long page", blockedLines(360, 1000) + "LAST", 4, 361},
    };
    for (const auto& c : cases) {
        const auto run = print(c.prn, 'J');
        EXPECT_EQ(run->printer.count(Kind::NewPage), c.newPages) << c.name;
        EXPECT_EQ(static_cast<int>(run->texts.size()), c.texts) << c.name;
        EXPECT_EQ(run->printer.count(Kind::BeginDoc), 1) << c.name;
        EXPECT_EQ(run->printer.count(Kind::EndDoc), 1) << c.name;
    }
}

TEST(PrintCanvas, LandscapeTwoUpAndLegalShift) {
    // 200 lines at L = 90: three groups, 1 and 2 side by side, 3 alone on the next sheet
    auto run = print(blockedLines(200, 9), 'G', kLetterH, true);
    EXPECT_FALSE(run->legal);
    EXPECT_EQ(run->printer.calls[0].orientation, Orientation::Landscape);
    EXPECT_EQ(run->printer.count(Kind::NewPage), 1);
    // landscape: W = 3150 * 20/21 = 3000; 3000 * 180 / 7200 = 75, 3000 * 4050 / 7200 = 1687.5
    EXPECT_EQ(run->texts.front().x, 75);
    EXPECT_EQ(run->texts.front().font, (FontSpec{"Courier New", 7, true}));
    int rightOnFirst = 0, rightOnSecond = 0;
    for (const auto& t : run->texts) {
        if (t.x == 1687)
            ++(t.sheet == 0 ? rightOnFirst : rightOnSecond);
        else
            EXPECT_EQ(t.x, 75);
    }
    EXPECT_GT(rightOnFirst, 0);
    EXPECT_EQ(rightOnSecond, 0);
    EXPECT_EQ(run->texts.back().sheet, 1);
    EXPECT_EQ(run->texts.back().x, 75);

    // legal: W = 4050 * 20/21 = 3857; 3857 * 540 / 7200 = 289.3, 3857 * 4410 / 7200 = 2362.4
    run = print(blockedLines(100, 9), 'G', kLegalH);
    EXPECT_TRUE(run->legal);
    EXPECT_EQ(run->texts.front().x, 289);
    EXPECT_EQ(run->texts.back().x, 2362);
}

TEST(PrintCanvas, LegalPaperFollowsThePaperShape) {
    EXPECT_TRUE(print("A\r\nB\r\n", 'J', kLegalH)->legal);
    EXPECT_FALSE(print("A\r\nB\r\n", 'J', kLetterH, true)->legal);
    EXPECT_FALSE(print("A\r\nB\r\n", 'J', 3394 /* A4 */, true)->legal);
    EXPECT_TRUE(print("", 'J', kLetterH, true)->legal);  // no page laid out: unchanged
}

TEST(PrintCanvas, TranslatesBoxDrawing) {
    const auto run = print("\xC9\xCD\xBB\r\n\xBA\x82\xDB\r\n", 'J');
    ASSERT_EQ(run->texts.size(), 2u);
    EXPECT_EQ(run->texts[0].text, "+-+");
    EXPECT_EQ(run->texts[1].text, "| *");
}

TEST(PrintCanvas, FailuresBeforeAndDuringTheDocument) {
    TempFolder folder;
    RecordingPrinter printer;
    bool legal = false;
    EXPECT_THROW(printOnCanvas(printer, folder.file("Quarnell.PRN"), 'J', legal), FileError);
    EXPECT_TRUE(printer.calls.empty());  // nothing begun, orientation untouched

    printOnCanvas(printer, folder.write("Quarnell.PRN", "A\r\nB\r\n"), 'X', legal);
    EXPECT_TRUE(printer.calls.empty());

    printer.failOnBeginDoc = true;
    EXPECT_THROW(printOnCanvas(printer, folder.file("Quarnell.PRN"), 'J', legal), PrinterError);
    EXPECT_FALSE(printer.inDocument());
}
