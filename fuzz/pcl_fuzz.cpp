// The PCL page renderer. Input: one option byte (bits 0-2: layout code J, I,
// H, G or an unknown one; bit 3: legal paper; bit 4: duplex), then the bytes
// of the print file "Quarnell.PRN".
//
// Checked against the pages as fuzz/FuzzSupport reads them itself: an unknown
// layout code writes nothing; otherwise every printed page is a piece from
// reset to reset, and every non-blank line of every page stands whole in the
// stream in page order (no line lost or cut). When the print file holds no
// ESC byte (so that its text cannot be taken for commands), the stream is
// parsed: each line is printed once with its whole text, no two lines stand
// at the same place of one sheet, no two lines of a column closer than 3/4 of
// the layout's design step, every line starts on the sheet, and the lines of
// a column stand one step apart, two across a blank gap (none overprinted).
#include "fuzz/FuzzSupport.h"
#include "print/PclRenderer.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace quarnell;
using namespace quarnell::fuzz;

namespace {

constexpr char kEsc = '\x1B';

// Reads the number of a cursor command at `pos`, moving past it.
int number(const std::string& s, std::size_t& pos) {
    int value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') value = value * 10 + (s[pos++] - '0');
    return value;
}

// Walks a stream without ESC bytes in its text: positions of the drawn texts
// per sheet (a form feed ends a sheet), none twice, every one on the sheet,
// and no two lines of a column closer than 3/4 of the design step. Gives the
// texts and where they stand, in the stream's order.
void checkPlaces(const std::string& pcl, int sheetWidth, int sheetHeight, int designStep,
                 std::vector<std::string>& texts, std::vector<PlacedLine>& placed) {
    std::set<std::pair<int, int>> used;
    int sheet = 0;
    std::map<int, int> lastY;  // of each column on the sheet
    static const std::string kCursor = "\x1B&a0";
    for (std::size_t pos = 0; pos < pcl.size();) {
        if (pcl[pos] == '\f') {
            used.clear();
            lastY.clear();
            ++sheet;
            ++pos;
            continue;
        }
        if (pcl.compare(pos, kCursor.size(), kCursor) != 0) {
            ++pos;
            continue;
        }
        pos += kCursor.size();
        const int y = number(pcl, pos);
        check(pcl.compare(pos, 2, "v0") == 0, "a cursor command is ESC&a0<y>v0<x>H");
        pos += 2;
        const int x = number(pcl, pos);
        check(pos < pcl.size() && pcl[pos] == 'H', "a cursor command ends with H");
        ++pos;
        const std::size_t end = std::min(pcl.find(kEsc, pos), pcl.find('\f', pos));
        if (end == pos) continue;  // the blank line between two blocks
        check(x < sheetWidth && y < sheetHeight, "every line starts on the sheet");
        check(used.insert({x, y}).second, "no two lines at one place of a sheet");
        const auto last = lastY.find(x);
        if (last != lastY.end() && y > last->second)
            check(4 * (y - last->second) >= 3 * designStep, "no line step under 3/4 of the design step");
        lastY[x] = y;
        texts.push_back(pcl.substr(pos, end - pos));
        placed.push_back({sheet, x, y});
        pos = end;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t options = input.byte();
    constexpr std::array<char, 8> kCodes = {'J', 'I', 'H', 'G', 'K', 'g', '\0', 'j'};
    const char code = kCodes[options & 7];
    const bool legal = options & 8;
    const bool duplex = options & 16;

    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    const std::string_view prn = input.rest();
    folder.write("Quarnell.PRN", prn);
    renderPclJob(folder / "Quarnell.PRN", folder / "Quarnell.PCL", code, legal, duplex);
    const bool known = (options & 7) < 4;
    check(known == (folder.entries().size() == 2), "only a known layout code writes the stream");
    if (!known) return 0;

    const std::string pcl = folder.read("Quarnell.PCL");
    const std::string reset =
        "\x1B"
        "E";
    if (!pcl.empty())
        check(pcl.compare(0, 2, reset) == 0 && pcl.compare(pcl.size() - 2, 2, reset) == 0,
              "every printed page is a piece from reset to reset");
    const std::vector<PrintedLine> printed = printedLines(prn, ReadMode::Pcl, 1);
    std::size_t at = 0;
    for (const PrintedLine& line : printed) {
        at = pcl.find(line.text, at);
        check(at != std::string::npos, "every non-blank line is in the stream, in order", line.text);
        at += line.text.size();
    }
    if (prn.find(kEsc) != std::string_view::npos) return 0;
    // The sheet in decipoints: letter 8.5 x 11 inches, legal 8.5 x 14.
    const bool landscape = code == 'G';
    const int longSide = legal ? 10080 : 7920;
    const int designStep = code == 'H' || code == 'G' ? 60 : legal ? 81 : 80;
    std::vector<std::string> texts;
    std::vector<PlacedLine> placed;
    checkPlaces(pcl, landscape ? longSide : 6120, landscape ? 6120 : longSide, designStep, texts, placed);
    check(texts.size() == printed.size(), "every non-blank line is printed once");
    for (std::size_t i = 0; i < texts.size(); ++i)
        check(texts[i] == printed[i].text, "the lines are printed whole, in order", printed[i].text);
    checkColumns(placed, printed);
    return 0;
}
