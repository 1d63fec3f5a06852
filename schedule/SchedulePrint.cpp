#include "schedule/SchedulePrint.h"

#include "print/LineStep.h"
#include "print/PrinterDocument.h"

namespace quarnell {

namespace {
constexpr std::size_t kTrackAt = 19;      // characters 20-22 of a schedule line
constexpr std::size_t kEntryTrackAt = 3;  // characters 4-6 of a report tag
constexpr std::size_t kTrackLength = 3;
constexpr std::size_t kPrintedFrom = 8;  // characters 9-40 are printed
constexpr std::size_t kPrintedLength = 32;
// Device pixels at LayoutResolution, scaled to the printer's resolution.
constexpr int kHeadingX = 525;
constexpr int kHeadingY = 75;
constexpr int kTopMargin = 325;

std::string_view trackOf(std::string_view text, std::size_t at) {
    if (text.size() < at + kTrackLength) return {};
    return text.substr(at, kTrackLength);
}
}  // namespace

std::vector<std::string> selectScheduleLines(const std::vector<std::string>& scheduleLines,
                                             const std::vector<ListEntry>& entries) {
    std::vector<std::string_view> tracks;
    for (const ListEntry& entry : entries) {
        if (!entry.checked) continue;
        const std::string_view track = trackOf(entry.text, kEntryTrackAt);
        if (!track.empty()) tracks.push_back(track);
    }
    std::vector<std::string> selected;
    for (const std::string& line : scheduleLines) {
        const std::string_view track = trackOf(line, kTrackAt);
        if (track.empty()) continue;
        for (std::string_view t : tracks) {
            if (t == track) {
                selected.push_back(line);
                break;
            }
        }
    }
    return selected;
}

namespace {
// The line step: 15 * pageHeight div (17 * linesPerPage) spreads a full page
// over the page's height, but the first line stands below the top margin, so
// the last lines of a full page would fall off the printable area (at the
// default 32 lines a page the last line's text runs past the bottom edge).
// The step shrinks a pixel at a time until the last line of a full page,
// 12 points high, ends on the page; a page that fits keeps the step as it is.
int fittingStep(int pageHeight, int linesPerPage, int dpi) {
    const int lineHeight = dpi * 12 / 72;
    const int margin = scaledPixels(kTopMargin, dpi);
    const int last = linesPerPage - 1;
    const auto bottom = [&](long long s) {
        const long long g = s / 4;
        return g / 2 + margin + last * s + (last / 4) * g + lineHeight;
    };
    long long step = 15LL * pageHeight / (17LL * linesPerPage);
    while (step > 1 && bottom(step) > pageHeight) --step;
    return static_cast<int>(step);
}

void printPages(Printer& printer, const std::vector<std::string>& lines, const std::string& heading,
                const ScheduleLayout& layout, bool twoUp) {
    const int pageWidth = printer.pageWidth();
    const int dpi = printer.resolution();
    const int headingX = scaledPixels(kHeadingX, dpi), headingY = scaledPixels(kHeadingY, dpi);
    const int step = fittingStep(printer.pageHeight(), layout.linesPerPage, dpi);
    const int gap = step / 4;
    const int top = gap / 2 + scaledPixels(kTopMargin, dpi);
    int half = 0;
    int onPage = 0;
    int y = top;
    for (const std::string& line : lines) {
        if (onPage == layout.linesPerPage) {
            onPage = 0;
            if (layout.layoutCase == 2 && twoUp && half == 0) {
                half = pageWidth / 2;
            } else {
                printer.newPage();
                half = 0;
            }
        }
        if (onPage == 0) {
            printer.setFont({"Courier New", 18, true});
            printer.textOut(half + headingX, headingY, heading);
            printer.setFont({"Courier New", 12, true});
            y = top;
        }
        ++onPage;
        std::string text = "        ";
        if (line.size() > kPrintedFrom) text += line.substr(kPrintedFrom, kPrintedLength);
        printer.textOut(half, y, text);
        y += step;
        if (onPage % 4 == 0) y += gap;
    }
}
}  // namespace

void printSchedule(Printer& printer, const std::vector<std::string>& lines, const std::string& heading,
                   const ScheduleLayout& layout, bool twoUp) {
    if (lines.empty() || layout.linesPerPage <= 0) return;
    printDocument(printer, [&] { printPages(printer, lines, heading, layout, twoUp); });
}

}  // namespace quarnell
