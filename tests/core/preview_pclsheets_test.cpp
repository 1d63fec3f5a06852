/*
 * Reads PCL printer streams back into sides, sheets and placed runs of text, and checks them
 * against the positions, fonts and page settings the stream asks for. Some streams come from the
 * renderer, fed with a small print job through temporary files; others are written by hand to
 * reach single commands and control bytes. Rendered output is also read by a separate small regex
 * reader, so two independent readings have to agree. Sequences the reader does not know must show
 * up as marks instead of vanishing, and a stream read in pieces must give the same sides as one
 * read whole.
 */
#include "print/PclRenderer.h"
#include "preview/PclSheets.h"

#include "tests/core/print_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <stdexcept>

using namespace quarnell;
using quarnell::test::TempFolder;

namespace {

// Kept as a separate string because a hex escape takes in every hex digit that follows: an E
// written straight after it in the same literal would become part of the number.
const std::string ESC = "\x1B";

// Goes through real files because renderPclJob works on paths. The result is read into memory
// before the temporary folder goes out of scope.
std::string render(const std::string& prn, char code, bool legal, bool duplex) {
    TempFolder folder;
    renderPclJob(folder.write("Quarnell.PRN", prn), folder.file("Quarnell.PCL"), code, legal, duplex);
    return folder.read("Quarnell.PCL");
}

// One piece of text and where it goes. The order is y before x, as in the cursor command, where v
// comes before H; the brace initializers below depend on it.
struct Placed {
    int side, y, x;
    std::string text;
    bool operator==(const Placed&) const = default;
};

// The test's own reading: every absolute cursor command followed by text,
// numbered by the form feeds before it.
std::vector<Placed> placedLines(const std::string& pcl) {
    // Takes the down and across positions and then the text up to the next escape or form feed.
    // Static, so the pattern is compiled only once.
    static const std::regex command("\x1B&a0([0-9]+)v0([0-9]+)H([^\x1B\x0C]*)");
    std::vector<Placed> out;
    for (auto it = std::sregex_iterator(pcl.begin(), pcl.end(), command); it != std::sregex_iterator();
         ++it) {
        const std::string text = (*it)[3];
        // A cursor move with no text after it prints nothing, and PclSheets makes no run for it
        // either.
        if (text.empty()) continue;
        // The number of form feeds before the command is the side's index, counted from 0.
        const auto side = std::count(pcl.begin(), pcl.begin() + it->position(), '\x0C');
        out.push_back({static_cast<int>(side), std::stoi((*it)[1]), std::stoi((*it)[2]), text});
    }
    return out;
}

std::vector<Placed> readBack(const PclSheets& sheets) {
    std::vector<Placed> out;
    for (int k = 0; k < sheets.sideCount(); ++k) {
        for (const PclRun& run : sheets.side(k).runs) {
            // The renderer's own output must be understood completely, so a mark here is a failure
            // and not something to compare.
            EXPECT_FALSE(run.mark) << "side " << k << " mark " << run.bytes;
            out.push_back({k, run.y, run.x, run.bytes});
        }
    }
    return out;
}

// Pages of 50 to 400 lines with blank lines between blocks and box-drawing bytes.
std::string sampleJob() {
    std::string prn;
    // The page of 400 lines and the page of a single line cover both ends; every seventh line is
    // blank, which gives cursor moves without text.
    for (int lines : {50, 130, 400, 1}) {
        for (int k = 1; k <= lines; ++k)
            prn += k % 7 == 0 ? "\r\n" : "Race " + std::to_string(k) + " \xC4\xB3\xC5\r\n";
        prn += "\x0C";
    }
    return prn;
}

}  // namespace

TEST(PrintPclSheets, EveryLineWhereItsCursorCommandPutsIt) {
    struct Case {
        char code;
        bool legal, duplex;
    };
    const std::string prn = sampleJob();
    for (const Case c : {Case{'H', false, false}, Case{'J', true, true}, Case{'I', false, true},
                         Case{'G', false, false}, Case{'G', true, false}}) {
        SCOPED_TRACE(std::string(1, c.code) + (c.legal ? " legal" : "") + (c.duplex ? " duplex" : ""));
        const std::string pcl = render(prn, c.code, c.legal, c.duplex);
        const PclSheets sheets(pcl);
        // Each form feed ends one side, and what the renderer writes after the last one must not
        // count as a further side.
        EXPECT_EQ(sheets.sideCount(), std::count(pcl.begin(), pcl.end(), '\x0C'));
        EXPECT_EQ(readBack(sheets), placedLines(pcl));
        const PclSetup setup = sheets.side(0).setup;
        EXPECT_EQ(setup.landscape, c.code == 'G');
        // 3 is the PCL page size code for legal paper and 2 the one for letter.
        EXPECT_EQ(setup.paperSize, c.legal ? 3 : 2);
        EXPECT_EQ(setup.duplex, c.duplex && c.code != 'G' ? 1 : 0);
        EXPECT_EQ(setup.primary.symbolSet, "10U");
        EXPECT_DOUBLE_EQ(setup.primary.pitch, c.code == 'H' || c.code == 'G' ? 16.67 : 12.0);
        EXPECT_DOUBLE_EQ(setup.primary.height, c.code == 'H' || c.code == 'G' ? 8.5 : 10.0);
        EXPECT_EQ(setup.primary.strokeWeight, 2);
        EXPECT_FALSE(setup.shiftedOut);
    }
}

// Within a piece, sides fill front and back in turn: a and b share sheet 0 and c takes the front
// of sheet 1. The reset starts a new sheet, so d goes to the front of sheet 2 and not to the back
// of sheet 1, which makes three sheets for four sides.
TEST(PrintPclSheets, DuplexSidesShareSheetsWithinOnePiece) {
    // Two pieces (each ends with a reset): 3 sides then 1 side.
    const std::string piece3 = ESC + "E" + ESC + "&l1S" + "a\x0C" + "b\x0C" + "c\x0C";
    // The closing reset has no text after it, so it adds no side.
    const std::string piece1 = ESC + "E" + ESC + "&l1S" + "d\x0C" + ESC + "E";
    const PclSheets sheets(piece3 + piece1);
    ASSERT_EQ(sheets.sideCount(), 4);
    EXPECT_EQ(sheets.sheetCount(), 3);
    const std::vector<std::pair<int, bool>> expected{{0, false}, {0, true}, {1, false}, {2, false}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(sheets.side(k).sheet, expected[k].first) << k;
        EXPECT_EQ(sheets.side(k).back, expected[k].second) << k;
    }
    EXPECT_EQ(sheets.side(3).runs.at(0).bytes, "d");
}

// A sequence that is not understood becomes one mark with its exact bytes, in its place between
// the texts. A combined command with a single unknown part becomes a mark as a whole, and so does
// one cut off by the end of the stream.
TEST(PrintPclSheets, UnknownBytesBecomeMarksAndNothingIsDropped) {
    struct Case {
        const char* what;
        std::string stream;
        std::vector<std::string> runs;  // text as is, marks as "[bytes]"
    };
    // Some literals are split, as in the control byte case, because the B after \x1C would
    // otherwise be read as another hex digit. The last two streams have no form feed, yet what is
    // left at the end still makes a side.
    const std::vector<Case> cases{
        {"unknown command", "A" + ESC + "*p100X" + "B\x0C", {"A", "[" + ESC + "*p100X]", "B"}},
        {"control bytes the printer does not know",
         "A\x0B\x1C" + std::string("B\x0C"),
         {"A", "[\x0B]", "[\x1C]", "B"}},
        {"rows are not read", ESC + "&a5R" + "C\x0C", {"[" + ESC + "&a5R]", "C"}},
        {"two-byte command", ESC + "Z" + "D\x0C", {"[" + ESC + "Z]", "D"}},
        {"combined, one part unknown", ESC + "(s0p9q12H" + "E\x0C", {"[" + ESC + "(s0p9q12H]", "E"}},
        {"cut short at the end", "F" + ESC + "(s16", {"F", "[" + ESC + "(s16]"}},
        {"lone escape at the end", std::string("G") + ESC, {"G", "[" + ESC + "]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PclSheets sheets(c.stream);
        ASSERT_EQ(sheets.sideCount(), 1);
        std::vector<std::string> runs;
        for (const PclRun& run : sheets.side(0).runs)
            runs.push_back(run.mark ? "[" + run.bytes + "]" : run.bytes);
        EXPECT_EQ(runs, c.runs);
    }
}

// A run as "x,y pitch text", marks as "[bytes]", bytes below 0x20 as \xNN.
std::string describe(const PclRun& run) {
    std::string text;
    for (const char c : run.bytes) {
        // Where char is signed, bytes from 0x80 up would be negative, pass the test for control
        // bytes and index outside the digits.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20) {
            static const char* digits = "0123456789ABCDEF";
            // High half first, then the low one, so 0x1A is shown as \x1A.
            text += std::string("\\x") + digits[b >> 4] + digits[b & 15];
        } else {
            text += c;
        }
    }
    char pitch[16];
    // %g drops trailing zeros, so the expected texts read 12 and 16.67.
    std::snprintf(pitch, sizeof pitch, "%g", run.font.pitch);
    // Here x comes before y, the other way round from Placed.
    return std::to_string(run.x) + "," + std::to_string(run.y) + " " + pitch + " " +
           (run.mark ? "[" + text + "]" : text);
}

// Plain text extends the current run; a cursor move or a change of font begins a new one. NUL and
// BEL do neither, so AB stays one run across them.
TEST(PrintPclSheets, ControlBytesActAsOnPaper) {
    // After a PC-8 font of 12 characters an inch (a cell is 60 decipoints) at
    // 100 down and 600 across; the secondary font is the printer's default.
    const std::string setup =
        ESC + "E" + ESC + "(s0p12.00h10.00v0s2b0T" + ESC + "(10U" + ESC + "&a0100v0600H";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> runs;
    };
    // AB moves from 600 to 720. A backspace then goes to 660, and a tab goes to 960, the next
    // multiple of 8 * 60 = 480. A line feed adds 120, so 100 becomes 220. After shift-out, B takes
    // 720 / 10 = 72 in the secondary font, which puts C at 660 + 72 = 732. Marks take no width:
    // the text after one starts at the same place.
    const std::vector<Case> cases{
        {"0x02 is a face in a cell of its own",
         "\x02"
         "AB",
         {"600,100 12 \\x02AB"}},
        {"the other low glyphs and the house too",
         "\x01\x06\x10\x1A\x1C\x1F\x7F",
         {"600,100 12 \\x01\\x06\\x10\\x1A\\x1C\\x1F\x7F"}},
        {"backspace goes back a cell", "AB\bC", {"600,100 12 AB", "660,100 12 C"}},
        {"backspace stops at the left edge", ESC + "&a0H" + "\b\bA", {"0,100 12 A"}},
        {"tab to the next stop of 8 cells", "AB\tC", {"600,100 12 AB", "960,100 12 C"}},
        {"tab at a stop goes on to the next", ESC + "&a0480H" + "\tA", {"960,100 12 A"}},
        {"carriage return and line feed", "AB\r\nC", {"600,100 12 AB", "0,220 12 C"}},
        {"NUL and BEL do nothing", std::string("A\0\aB", 4), {"600,100 12 AB"}},
        {"shift-out prints in the secondary font, shift-in in the primary",
         "A\x0E"
         "B\x0F"
         "C",
         {"600,100 12 A", "660,100 10 B", "732,100 12 C"}},
        {"the secondary font as the stream sets it",
         ESC + ")s0p16.67h8.50v0s2b0T" + ESC + ")10U" + "\x0E\x02",
         {"600,100 16.67 \\x02"}},
        {"VT is no command of the printer",
         "A\x0B"
         "B",
         {"600,100 12 A", "660,100 12 [\\x0B]", "660,100 12 B"}},
        {"low bytes of another symbol set are marks",
         ESC + "(8U" +
             "\x02"
             "A",
         {"600,100 12 [\\x02]", "600,100 12 A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setup comes first in every case, so the positions all count from 600 across and 100
        // down.
        const PclSheets sheets(setup + c.bytes + "\x0C");
        ASSERT_EQ(sheets.sideCount(), 1);
        std::vector<std::string> runs;
        for (const PclRun& run : sheets.side(0).runs) runs.push_back(describe(run));
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(PrintPclSheets, TheByte02OfAReportLineTakesItsCell) {
    // A B report's first line in "PCL Portrait 6pt": the face at the left edge,
    // the letters from the next cell on, all in the one line's run.
    const std::string pcl = render(
        "\x02"
        "B-Report SAR\r\nline two\r\n",
        'H', false, false);
    const PclSheets sheets(pcl);
    ASSERT_EQ(sheets.sideCount(), 1);
    const std::vector<PclRun> runs = sheets.side(0).runs;
    // Two report lines give two runs. Byte 0x02 must neither split the first line nor turn into a
    // mark.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(describe(runs[0]), "1080,90 16.67 \\x02B-Report SAR");
    EXPECT_TRUE(runs[0].font.pc8());
    EXPECT_NEAR(runs[0].font.pointSize(), 7.2, 0.01);  // the face by the pitch, not the 8.5 asked
    // The cell width is 720 / 16.67 = 43.19 decipoints.
    EXPECT_NEAR(runs[0].font.cellWidth(), 43.19, 0.01);
}

// Side 0 in numbers: AB starts at 200 and takes 2 * 60, so the relative move of 60 puts C at 380.
// C takes another 60, and the relative move down changes only y, so D stands at 440 across and 220
// down.
TEST(PrintPclSheets, CursorAndSides) {
    // Text advances the cursor by 720 / pitch decipoints a byte; relative moves add to it.
    const PclSheets sheets(ESC + "(s0p12.00h10.00v0s2b0T" + ESC + "&a0100v0200H" + "AB" + ESC + "&a+60H" +
                           "C" + ESC + "&a+120V" + "D" + "\x0C" + "\x0C" + "tail");
    // Stops here if the count is wrong, because the checks below index the sides directly.
    ASSERT_EQ(sheets.sideCount(), 3);  // the empty side between the form feeds, and text left at the end
    const std::vector<PclRun> runs = sheets.side(0).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(std::make_pair(runs[0].x, runs[0].y), std::make_pair(200, 100));
    EXPECT_EQ(std::make_pair(runs[1].x, runs[1].y), std::make_pair(200 + 120 + 60, 100));
    EXPECT_EQ(std::make_pair(runs[2].x, runs[2].y), std::make_pair(200 + 120 + 60 + 60, 220));
    EXPECT_TRUE(sheets.side(1).runs.empty());
    EXPECT_EQ(sheets.side(2).runs.at(0).bytes, "tail");
    // An empty stream has no sides, and neither has one that holds only resets and settings: a
    // side needs text, a mark or a form feed.
    EXPECT_EQ(PclSheets("").sideCount(), 0);
    EXPECT_EQ(PclSheets(ESC + "E" + ESC + "&l1O" + ESC + "E").sideCount(), 0);
    // Moves and bytes that do nothing put nothing on a side.
    EXPECT_EQ(PclSheets(std::string("A\x0C\0\a\r\n\t\b\x0E", 9)).sideCount(), 1);
    // The index counts from 0, so with three sides 3 is the first one out of range.
    EXPECT_THROW(sheets.side(3), std::out_of_range);
}

TEST(PrintPclSheets, PageGeometry) {
    PclSetup setup;
    // Sizes are in decipoints, 720 to the inch: the default paper is 11 inches high, and 11 * 720
    // = 7920.
    EXPECT_EQ(pageGeometry(setup).height, 7920);
    setup.paperSize = 3;
    setup.landscape = true;
    const PclPageGeometry legalAcross = pageGeometry(setup);
    // Landscape swaps the sides of legal paper: 14 * 720 = 10080 across and 8.5 * 720 = 6120 down.
    EXPECT_EQ(std::make_pair(legalAcross.width, legalAcross.height), std::make_pair(10080, 6120));
    EXPECT_EQ(paperName(3), "Legal");
    // A reset returns to the printer's own paper; the page size command overrides it.
    PclSetup a4;
    // Handed to PclSheets as the state that holds before the stream sets anything, and that each
    // reset goes back to. The page size command on the second side therefore lasts only until the
    // next reset.
    a4.paperSize = 26;
    const PclSheets sheets(ESC + "E" + "x\x0C" + ESC + "E" + ESC + "&l3A" + "y\x0C" + ESC + "E" + "z\x0C",
                           a4);
    ASSERT_EQ(sheets.sideCount(), 3);
    EXPECT_EQ(sheets.side(0).setup.paperSize, 26);
    EXPECT_EQ(sheets.side(1).setup.paperSize, 3);
    EXPECT_EQ(sheets.side(2).setup.paperSize, 26);
}

// A stream read piece by piece gives the sides that the whole stream gives,
// wherever the pieces end: inside text, a command, a side that ends before a
// command, and a side longer than a piece.
TEST(PrintPclSheets, ReadInPiecesGivesTheSidesOfTheWholeStream) {
    // Serves the stream from memory through the interface that PclSheets reads from, so the test
    // decides how large the pieces are.
    class Bytes : public PclBytes {
    public:
        explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}
        std::uint64_t size() const override { return bytes_.size(); }
        std::string read(std::uint64_t offset, std::size_t count) const override {
            // Near the end substr returns fewer bytes than asked for; it throws only if the offset
            // lies beyond the end.
            return bytes_.substr(static_cast<std::size_t>(offset), count);
        }

    private:
        std::string bytes_;
    };
    std::string prn;
    for (int page = 0; page < 5; ++page) {
        // The pages grow from 30 to 190 lines, so at one piece size some sides fit into a piece
        // and others run over several.
        for (int k = 1; k <= 30 + 40 * page; ++k) prn += "Line " + std::to_string(k) + " \xC4\xB3\r\n";
        prn += "\x0C";
    }
    // The tail adds what the renderer does not write: an unknown command, settings changed in the
    // middle of a side, a combined command and a command cut short at the end.
    const std::string stream = render(prn, 'H', false, true) + "A" + ESC + "*p100X" + ESC + "&l0O" + "B" +
                               ESC + "&l1o2a0S" + "C\r\n" + ESC + "(s16";
    const PclSheets whole(stream);
    ASSERT_GT(whole.sideCount(), 5);
    // With pieces of one byte, every command of more than one byte is split; with 4096, a piece
    // can hold many commands and a side's end in its middle.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{4096}}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const PclSheets pieces(std::make_unique<Bytes>(stream), {}, piece);
        // Stops before the loop if the counts differ, since each side is fetched by the same index
        // from both.
        ASSERT_EQ(pieces.sideCount(), whole.sideCount());
        EXPECT_EQ(pieces.sheetCount(), whole.sheetCount());
        for (int k = 0; k < whole.sideCount(); ++k) {
            const PclSide a = whole.side(k);
            const PclSide b = pieces.side(k);
            EXPECT_EQ(std::make_tuple(b.index, b.sheet, b.back), std::make_tuple(a.index, a.sheet, a.back))
                << k;
            // The settings in force must carry over from one piece to the next, not only the text.
            EXPECT_EQ(b.setup, a.setup) << k;
            EXPECT_EQ(b.runs, a.runs) << k;
        }
    }
    // The stream itself must be handed back byte for byte, including the parts that became marks.
    EXPECT_EQ(whole.stream(), stream);
}
