// The canvas page renderer on a recording printer. Input: one option byte
// (bits 0-2: layout code J, I, H, G or an unknown one; bit 3: a legal-sized
// page; bit 4: 300 instead of 1200 dots per inch), then the bytes of the print
// file "Quarnell.PRN".
//
// Checked against the pages as fuzz/FuzzSupport reads them itself: an unknown
// layout code prints nothing; otherwise one document is begun and ended;
// every non-blank line of every page of two lines or more is drawn once, in
// order, with its whole text (no line lost or cut), no two lines at one place
// of a sheet nor closer in a column than 3/4 of the design step, every line on
// the page, the lines of a column one step apart, two across a blank gap
// (none overprinted); the legal flag follows the page shape.
#include "fuzz/FuzzSupport.h"
#include "print/CanvasRenderer.h"
#include "tests/support/RecordingPrinter.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace quarnell;
using namespace quarnell::fuzz;
using quarnell::test::PrinterCall;
using quarnell::test::RecordingPrinter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t options = input.byte();
    constexpr std::array<char, 8> kCodes = {'J', 'I', 'H', 'G', 'K', 'h', '\0', 'j'};
    const char code = kCodes[options & 7];
    const int dpi = options & 16 ? 300 : 1200;
    // The printable area of letter (8 x 10.5 inches) or legal (8 x 13.5).
    RecordingPrinter printer(8 * dpi, (options & 8 ? 27 : 21) * dpi / 2);
    printer.dpi = dpi;

    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    const std::string_view prn = input.rest();
    folder.write("Quarnell.PRN", prn);
    bool legal = false;
    printOnCanvas(printer, folder / "Quarnell.PRN", code, legal);
    if ((options & 7) >= 4) {
        check(printer.calls.empty(), "an unknown layout code prints nothing");
        return 0;
    }
    check(printer.count(PrinterCall::Kind::BeginDoc) == 1 && printer.count(PrinterCall::Kind::EndDoc) == 1 &&
              !printer.inDocument(),
          "one document, begun and ended");

    const std::vector<PrintedLine> expected = printedLines(prn, ReadMode::Canvas, 2);
    const std::vector<quarnell::test::DrawnText> drawn = printer.texts();
    check(drawn.size() == expected.size(), "every non-blank line is drawn once");
    std::set<std::pair<int, int>> used;
    std::map<int, int> lastY;  // of each column on the sheet
    // The design step in device pixels: the usable height over the lines of a
    // group; a step may fall one pixel short of 3/4 of it by rounding.
    const bool landscape = code == 'G';
    const int usableHeight = landscape ? printer.pageHeight() * 15 / 16 : printer.pageHeight() * 20 / 21;
    const int designStep = usableHeight / (code == 'H' ? 120 : 90);
    int sheet = 0;
    std::vector<PlacedLine> placed;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        check(drawn[i].text == expected[i].text, "the lines are drawn whole, in order", expected[i].text);
        if (drawn[i].sheet != sheet) {
            used.clear();
            lastY.clear();
        }
        sheet = drawn[i].sheet;
        check(used.insert({drawn[i].x, drawn[i].y}).second, "no two lines at one place of a sheet");
        const auto last = lastY.find(drawn[i].x);
        if (last != lastY.end() && drawn[i].y > last->second)
            check(4 * (drawn[i].y - last->second + 1) >= 3 * designStep,
                  "no line step under 3/4 of the design step");
        lastY[drawn[i].x] = drawn[i].y;
        check(drawn[i].x >= 0 && drawn[i].y >= 0 && drawn[i].x < printer.pageWidth() &&
                  drawn[i].y < printer.pageHeight(),
              "every line starts on the page");
        placed.push_back({drawn[i].sheet, drawn[i].x, drawn[i].y});
    }
    checkColumns(placed, expected);
    if (!drawn.empty()) check(legal == ((options & 8) != 0), "the legal flag follows the page shape");
    return 0;
}
