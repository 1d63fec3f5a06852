#include "print/CanvasRenderer.h"

#include "print/LineStep.h"
#include "print/PageGroups.h"
#include "print/PageReader.h"
#include "print/PrinterDocument.h"

#include <algorithm>
#include <string>

namespace quarnell {

namespace {

struct CanvasLayout {
    bool landscape = false;
    int fontSize = 9;
    int linesPerGroup = 90;
    int leftUnits = 765;  // portrait: the one group position; landscape: the left group
    int rightUnits = 0;   // landscape only
};

// The reserved layout 'I' prints exactly like 'J'.
bool layoutFor(char code, CanvasLayout& layout) {
    switch (code) {
        case 'I':
        case 'J': layout = {false, 9, 90, 765, 0}; return true;
        case 'H': layout = {false, 7, 120, 1230, 0}; return true;
        case 'G': layout = {true, 7, 90, 180, 4050}; return true;
        default: return false;
    }
}

constexpr int kTopUnits = 90;
constexpr int kLegalShiftUnits = 360;

// The usable area and the layout grid mapped onto it, in device pixels.
struct Grid {
    int usableWidth = 0, usableHeight = 0, gridWidth = 0, gridHeight = 0;

    static Grid of(const Printer& printer, bool landscape) {
        const long long pw = printer.pageWidth();
        const long long ph = printer.pageHeight();
        if (landscape) return {static_cast<int>(pw * 20 / 21), static_cast<int>(ph * 15 / 16), 7200, 5400};
        return {static_cast<int>(pw * 15 / 16), static_cast<int>(ph * 20 / 21), 5400, 7200};
    }
    int x(int units) const {
        return static_cast<int>(static_cast<long long>(usableWidth) * units / gridWidth);
    }
    int y(int units) const {
        return static_cast<int>(static_cast<long long>(usableHeight) * units / gridHeight);
    }
};

// Legal-shaped paper: the long side over the short side exceeds 35/24.
bool legalShaped(const Printer& printer) {
    const long long a = printer.pageWidth();
    const long long b = printer.pageHeight();
    const long long longer = std::max(a, b), shorter = std::min(a, b);
    return 24 * longer > 35 * shorter;
}

void drawGroup(Printer& printer, const PageLines& page, const std::vector<Block>& blocks, const Group& group,
               int x, int top, int usableHeight) {
    const int limit = scaledPixels(MaxLineAdvance, printer.resolution());
    const int advance = std::min(divideRoundEven(usableHeight, group.height), limit);
    int y = top;
    for (int b = group.firstBlock; b <= group.lastBlock; ++b) {
        if (b != group.firstBlock) y += advance;  // the blank line between neighbouring blocks
        for (int index : blocks[static_cast<std::size_t>(b)].lines) {
            printer.textOut(x, y, std::string(page[static_cast<std::size_t>(index)]));
            y += advance;
        }
    }
}

// The groups of a layout: the readable height measured in grid units, in
// which a group of linesPerGroup lines has its design step.
GroupRule groupRule(const CanvasLayout& layout, const Grid& grid) {
    return {layout.linesPerGroup, readableHeight(layout.linesPerGroup, [&](int height) {
                return divideRoundEven(grid.gridHeight, height);
            })};
}

// Lays out the groups of one page.
void layOutPage(Printer& printer, const CanvasLayout& layout, const Grid& grid, const PageLines& page,
                const PageGroups& grouped, bool legalPaper, bool& sheetUsed) {
    const std::vector<Block>& blocks = grouped.blocks;
    const std::vector<Group>& groups = grouped.groups;
    if (sheetUsed) printer.newPage();
    sheetUsed = true;
    const int shift = layout.landscape && legalPaper ? kLegalShiftUnits : 0;
    const int top = grid.y(kTopUnits);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const bool right = layout.landscape && k % 2 == 1;
        const int x = grid.x((right ? layout.rightUnits : layout.leftUnits) + shift);
        drawGroup(printer, page, blocks, groups[k], x, top, grid.usableHeight);
        const bool sheetFull = !layout.landscape || k % 2 == 1;
        if (sheetFull && k + 1 < groups.size()) printer.newPage();
    }
}

}  // namespace

void printOnCanvas(Printer& printer, const std::string& prnPath, char layoutCode, bool& legalPaper) {
    CanvasLayout layout;
    if (!layoutFor(layoutCode, layout)) return;
    PageReader reader(prnPath, ReadMode::Canvas);
    printer.setOrientation(layout.landscape ? Orientation::Landscape : Orientation::Portrait);
    const Grid grid = Grid::of(printer, layout.landscape);
    const GroupRule rule = groupRule(layout, grid);

    printDocument(printer, [&] {
        printer.setFont({"Courier New", layout.fontSize, true});
        PageLines page;
        // A sheet break comes before a page only when an earlier page drew on
        // the current sheet, so skipped and blank pages never leave an empty sheet.
        bool sheetUsed = false;
        // A page of more than four groups' worth of lines is printed as
        // pieces of at most that many, each laid out as a page of its own. A
        // page of fewer than two lines is not printed; a piece that continues
        // a page always is.
        const std::size_t pieceLines = 4 * static_cast<std::size_t>(layout.linesPerGroup);
        while (!reader.atEnd()) {
            const bool begins = reader.readPage(page, pieceLines);
            if (begins && page.size() < 2) continue;
            legalPaper = legalShaped(printer);
            // An all-blank page prints nothing.
            for (const PageGroups& grouped : groupPage(page, rule))
                layOutPage(printer, layout, grid, page, grouped, legalPaper, sheetUsed);
        }
    });
}

}  // namespace quarnell
