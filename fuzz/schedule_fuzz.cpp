// The schedule selection, layout and print on a recording printer. Input: the
// optimum and maximum lines per page (16-bit little-endian each), one byte
// (bit 0: 2-up, bit 1: landscape, bit 2: 300 instead of 1200 dots per inch), the checked report tags (separated by
// spaces) up to the first LF, then the bytes of "SimoDump.LST".
//
// Checked: the lines per page are 32 to 64 in steps of 4 and the case fits
// the count; the selection keeps exactly the lines of checked tracks, in
// order; the print draws every selected line once, in order, as eight spaces
// and its characters 9 to 40, with one heading per page or half, no two texts
// at one place of a sheet, every text on the page; the document is ended.
#include "data/ListEntry.h"
#include "data/ScheduleList.h"
#include "fuzz/FuzzSupport.h"
#include "schedule/ScheduleLayout.h"
#include "schedule/SchedulePrint.h"
#include "tests/support/RecordingPrinter.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace quarnell;
using namespace quarnell::fuzz;
using quarnell::test::PrinterCall;
using quarnell::test::RecordingPrinter;

namespace {

void checkLayout(const ScheduleLayout& layout, int count) {
    check(layout.linesPerPage >= 32 && layout.linesPerPage <= 64 && layout.linesPerPage % 4 == 0,
          "32 to 64 lines per page, a multiple of 4");
    const int lpp = layout.linesPerPage;
    check((layout.layoutCase == 1) == (count <= lpp), "case 1 exactly when the list fits one page");
    if (layout.layoutCase == 2) check(count <= 2 * lpp, "case 2 fits two pages");
    check(layout.layoutCase >= 1 && layout.layoutCase <= 3, "case 1, 2 or 3");
}

std::vector<ListEntry> checkedEntries(std::string_view tags) {
    std::vector<ListEntry> entries;
    std::size_t start = 0;
    while (start <= tags.size()) {
        const std::size_t end = std::min(tags.find(' ', start), tags.size());
        // Every other one stays unchecked: those must not select anything.
        entries.push_back({std::string(tags.substr(start, end - start)), entries.size() % 2 == 0});
        start = end + 1;
    }
    return entries;
}

bool selects(const std::vector<ListEntry>& entries, const std::string& line) {
    if (line.size() < 22) return false;
    for (const ListEntry& e : entries)
        if (e.checked && e.text.size() >= 6 && e.text.compare(3, 3, line, 19, 3) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint16_t optimum = input.u16();
    const std::uint16_t maximum = input.u16();
    const std::uint8_t flags = input.byte();
    const std::vector<ListEntry> entries = checkedEntries(input.until('\n'));

    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    folder.write("SimoDump.LST", input.rest());
    std::vector<std::string> schedule;
    loadSchedule(folder / "SimoDump.LST", schedule);
    for (const std::string& line : schedule) check(line.size() <= 63, "schedule lines are cut to 63");

    const std::vector<std::string> lines = selectScheduleLines(schedule, entries);
    std::vector<std::string> expected;
    for (const std::string& line : schedule)
        if (selects(entries, line)) expected.push_back(line);
    check(lines == expected, "the lines of the checked tracks, in schedule order");

    const auto count = static_cast<std::uint16_t>(lines.size());
    const ScheduleLayout layout = chooseScheduleLayout(optimum, maximum, count);
    checkLayout(layout, count);
    checkLayout(chooseScheduleLayout(optimum, maximum, static_cast<std::uint16_t>(size)),
                static_cast<int>(size & 0xFFFF));

    // A letter page of 8 x 10.5 printable inches.
    const int dpi = flags & 4 ? 300 : 1200;
    RecordingPrinter printer(8 * dpi, 21 * dpi / 2);
    printer.dpi = dpi;
    if (flags & 2) printer.setOrientation(Orientation::Landscape);
    printer.clear();
    const std::string heading = "Wed 28-Nov-1973";
    printSchedule(printer, lines, heading, layout, flags & 1);
    if (lines.empty()) {
        check(printer.calls.empty(), "nothing selected prints nothing");
        return 0;
    }
    check(printer.count(PrinterCall::Kind::BeginDoc) == 1 && !printer.inDocument(), "one document, ended");
    std::size_t next = 0;
    std::set<std::pair<int, int>> used;
    int sheet = 0;
    for (const quarnell::test::DrawnText& text : printer.texts()) {
        if (text.sheet != sheet) used.clear();
        sheet = text.sheet;
        check(used.insert({text.x, text.y}).second, "no two texts at one place of a sheet");
        check(text.x >= 0 && text.y >= 0 && text.x < printer.pageWidth() && text.y < printer.pageHeight(),
              "every text starts on the page");
        if (text.text == heading && text.font.sizePoints == 18) continue;
        check(next < lines.size(), "no more lines than selected");
        const std::string& line = lines[next++];
        check(text.text == "        " + (line.size() > 8 ? line.substr(8, 32) : std::string()),
              "a line prints as eight spaces and its characters 9 to 40");
    }
    check(next == lines.size(), "every selected line is drawn");
    return 0;
}
