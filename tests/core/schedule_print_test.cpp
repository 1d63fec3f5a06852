/*
 * Checks which schedule lines are picked for the checked entries, and where printSchedule puts
 * them on paper. The helpers build numbered lines of fixed columns, print them through
 * chooseScheduleLayout onto a RecordingPrinter, and sort the recorded texts into headings and rows
 * by font. The tests then compare those records with pixel positions worked out by hand. In their
 * notes L is the number of lines a page, S the line step, G the extra gap after four lines and Y0
 * the first line's position.
 */
#include "schedule/SchedulePrint.h"

#include "tests/support/RecordingPrinter.h"

#include <gtest/gtest.h>

using namespace quarnell;
using quarnell::test::DrawnText;
using quarnell::test::RecordingPrinter;
using Kind = quarnell::test::PrinterCall::Kind;

namespace {

// A schedule line: eight spaces, "HH:MM - RR TTT  -  8.5f", padded to 40.
std::string scheduleLine(int race, const std::string& track) {
    // The track code must start at index 19, since the selection test reads it there. Race 61
    // gives "13:01 - 61"; race % 100 keeps the number two characters wide, so race 130 prints as
    // 30 and the columns stay put.
    char text[64];
    std::snprintf(text, sizeof text, "        %02d:%02d - %2d %s  -  8.5f", 12 + race / 60, race % 60,
                  race % 100, track.c_str());
    std::string line = text;
    line.resize(40, ' ');
    return line;
}

std::vector<std::string> lines(int n) {
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k) out.push_back(scheduleLine(k, "Tam"));
    return out;
}

const FontSpec kHeadingFont{"Courier New", 18, true};
const FontSpec kLineFont{"Courier New", 12, true};

// Printable letter at 300 dpi: 2400 x 3150 pixels.
struct Printed {
    RecordingPrinter printer{2400, 3150};
    std::vector<DrawnText> headings, rows;
};

// Lays out n lines between the optimum and maximum lines a page and returns the recorder with its
// texts already sorted. Heading and row differ only in font size, 18 against 12, so any text in
// another font lands among the rows.
std::unique_ptr<Printed> print(int n, std::uint16_t optimum, std::uint16_t maximum, bool twoUp) {
    auto p = std::make_unique<Printed>();
    const auto all = lines(n);
    printSchedule(p->printer, all, "Wed 12-Mar-2025",
                  chooseScheduleLayout(optimum, maximum, static_cast<std::uint16_t>(n)), twoUp);
    for (const auto& t : p->printer.texts()) (t.font == kHeadingFont ? p->headings : p->rows).push_back(t);
    return p;
}

}  // namespace

// An entry's track code starts at its index 3, so "AABTam" selects "Tam". Two checked entries for
// Tam must not double its lines, "tam" differs by case, and the result keeps the schedule's order.
// Neither "short" nor the entries "" and "AB" hold a code, and they must not match each other.
TEST(ScheduleSelect, ByTrackCodeOfCheckedEntries) {
    const std::vector<std::string> schedule = {
        scheduleLine(1, "Tam"), scheduleLine(2, "Bel"), scheduleLine(3, "tam"),
        scheduleLine(4, "Aqu"), scheduleLine(5, "Tam"), "short",
        scheduleLine(6, "Bel"),
    };
    ASSERT_EQ(schedule[0].substr(19, 3), "Tam");
    const std::vector<ListEntry> entries = {
        {"AABTam", true}, {"XXBTam", true}, {"AABAqu", false}, {"EEBBel", true}, {"", true}, {"AB", true},
    };
    const std::vector<std::string> expected = {schedule[0], schedule[1], schedule[4], schedule[6]};
    EXPECT_EQ(selectScheduleLines(schedule, entries), expected);
    EXPECT_TRUE(selectScheduleLines(schedule, {{"AABTam", false}}).empty());
    EXPECT_TRUE(selectScheduleLines({}, entries).empty());
}

// With S = 84 the 32nd line stands at 335 + 31 * 84 + 7 * 21 = 3086 and its 50 pixels of text end
// at 3136. A step of 85 would end at 3167, past 3150, so 84 is the largest that fits.
TEST(SchedulePrint, OnePagePositionsAndGap) {
    const auto p = print(30, 32, 64, true);  // L = 32
    const auto& calls = p->printer.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, Kind::BeginDoc);
    EXPECT_EQ(calls.back().kind, Kind::EndDoc);
    EXPECT_EQ(p->printer.count(Kind::NewPage), 0);
    EXPECT_EQ(p->printer.count(Kind::SetOrientation), 0);  // the current orientation applies
    ASSERT_EQ(p->headings.size(), 1u);
    EXPECT_EQ(p->headings[0].x, 525);
    EXPECT_EQ(p->headings[0].y, 75);
    EXPECT_EQ(p->headings[0].text, "Wed 12-Mar-2025");
    ASSERT_EQ(p->rows.size(), 30u);
    // 15 * 3150 div (17 * 32) = 86 would put the 32nd line at 3148, its text
    // past the bottom edge: S shrinks to 84, G = 21, Y0 = 10 + 325
    const int expectedY[] = {335, 419, 503, 587, 692, 776, 860, 944, 1049};
    // Four steps of 84, then one of 84 + 21: 587 is followed by 692, and 944 by 1049.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(p->rows[static_cast<size_t>(k)].y, expectedY[k]) << k;
    EXPECT_EQ(p->rows[0].x, 0);
    EXPECT_EQ(p->rows[0].font, kLineFont);
    EXPECT_EQ(p->rows[0].text, "        " + lines(1)[0].substr(8, 32));
}

TEST(SchedulePrint, FixedDistancesMeasureTheSameAtAnyResolution) {
    // printable letter at 1200 dpi: the heading and the first line stand
    // where they stand at 300 dpi, in inches
    RecordingPrinter printer(9600, 12600);
    printer.dpi = 1200;
    printSchedule(printer, lines(30), "Wed 12-Mar-2025", chooseScheduleLayout(32, 64, 30), true);
    const auto texts = printer.texts();
    ASSERT_EQ(texts.size(), 31u);
    EXPECT_EQ(texts[0].x, 4 * 525);
    EXPECT_EQ(texts[0].y, 4 * 75);
    // S = 15 * 12600 div (17 * 32) = 347 shrinks to 337 so that the page's
    // last line ends on it; G = 84, Y0 = 42 + 4 * 325
    EXPECT_EQ(texts[1].y, 42 + 1300);
    EXPECT_EQ(texts[2].y - texts[1].y, 337);
    EXPECT_EQ(texts[1].x, 0);
}

TEST(SchedulePrint, EveryLineOfAFullPageEndsOnThePage) {
    struct Case {
        int width, height, dpi, linesPerPage;
    };
    // printable letter at 300 and 1200 dpi, the fewest and the most lines a page
    for (const Case c : {Case{2400, 3150, 300, 32}, Case{2400, 3150, 300, 64}, Case{9600, 12600, 1200, 32},
                         Case{9600, 12600, 1200, 64}}) {
        RecordingPrinter printer(c.width, c.height);
        printer.dpi = c.dpi;
        const auto n = static_cast<std::uint16_t>(c.linesPerPage);
        printSchedule(printer, lines(c.linesPerPage), "Wed 12-Mar-2025", chooseScheduleLayout(n, n, n),
                      false);
        const auto texts = printer.texts();
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.linesPerPage) + 1);
        // A 12 point text is dpi * 12 / 72 pixels high, so 50 at 300 dpi and 200 at 1200.
        EXPECT_LE(texts.back().y + c.dpi * 12 / 72, c.height) << c.dpi << " dpi, " << c.linesPerPage;
        // Index 0 is the heading and 1 the first row, so the comparison of neighbouring rows
        // starts at 2.
        for (std::size_t k = 2; k < texts.size(); ++k) EXPECT_GT(texts[k].y, texts[k - 1].y);
    }
}

// At 52 lines a page, 100 lines make 52 + 48, and row index 52 opens the second page. The right
// half begins at 2400 / 2 = 1200.
TEST(SchedulePrint, TwoUpPutsTheSecondPageOnTheRightHalf) {
    auto p = print(100, 32, 64, true);  // L = 52, C = 2
    EXPECT_EQ(p->printer.count(Kind::NewPage), 0);
    ASSERT_EQ(p->headings.size(), 2u);
    EXPECT_EQ(p->headings[1].x, 1200 + 525);
    EXPECT_EQ(p->headings[1].y, 75);
    ASSERT_EQ(p->rows.size(), 100u);
    EXPECT_EQ(p->rows[51].x, 0);
    EXPECT_EQ(p->rows[52].x, 1200);
    EXPECT_EQ(p->rows[52].y, p->rows[0].y);  // each half starts at Y0, gap count restarts
    EXPECT_EQ(p->rows[56].y, p->rows[4].y);

    p = print(100, 32, 64, false);
    EXPECT_EQ(p->printer.count(Kind::NewPage), 1);
    EXPECT_EQ(p->rows[52].x, 0);
    EXPECT_EQ(p->rows[52].sheet, 1);
    EXPECT_EQ(p->headings[1].x, 525);
}

// 130 lines at 32 a page need four full pages and one of two lines; with C = 3 the request for two
// pages a sheet is ignored.
TEST(SchedulePrint, ManyPagesAreNeverTwoUp) {
    const auto p = print(130, 32, 64, true);  // L = 32, C = 3
    EXPECT_EQ(p->printer.count(Kind::NewPage), 4);
    EXPECT_EQ(p->headings.size(), 5u);
    for (const auto& r : p->rows) EXPECT_EQ(r.x, 0);
    EXPECT_EQ(p->rows.back().sheet, 4);
    const auto p2 = print(70, 48, 48, true);  // L = 48, C = 2: 48 + 22
    EXPECT_EQ(p2->headings.size(), 2u);
    EXPECT_EQ(p2->rows[48].x, 1200);
}

TEST(SchedulePrint, ShortLinesAndNothingToPrint) {
    RecordingPrinter printer;
    // The first eight characters give way to blanks and at most 32 after them are kept.
    printSchedule(printer, {"12345678", "123456789", std::string(50, 'x')}, "H", {32, 1}, false);
    const auto texts = printer.texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].text, "        ");
    EXPECT_EQ(texts[2].text, "        9");
    EXPECT_EQ(texts[3].text, "        " + std::string(32, 'x'));

    RecordingPrinter idle;
    // An empty schedule must not even open a document, or a blank job would reach the printer.
    printSchedule(idle, {}, "H", {32, 1}, true);
    EXPECT_TRUE(idle.calls.empty());
}
