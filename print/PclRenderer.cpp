#include "print/PclRenderer.h"

#include "io/TextFile.h"
#include "print/LineStep.h"
#include "print/PageGroups.h"
#include "print/PageReader.h"
#include "print/Pcl.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace quarnell {

namespace {

struct PclLayout {
    bool landscape = false;
    double pitch = 0;
    double height = 0;
    int leftX = 0;  // portrait
    int linesLetter = 0;
    int linesLegal = 0;
};

// The reserved layout 'I' prints exactly like 'J'.
bool layoutFor(char code, PclLayout& layout) {
    switch (code) {
        case 'H': layout = {false, 16.67, 8.5, 1080, 120, 156}; return true;
        case 'I':
        case 'J': layout = {false, 12.0, 10.0, 540, 90, 117}; return true;
        case 'G': layout = {true, 16.67, 8.5, 0, 90, 90}; return true;
        default: return false;
    }
}

constexpr int kTopY = 90;
constexpr std::size_t kWriteSize = 1 << 18;
constexpr int kPortraitTextHeight = 7200;
constexpr int kLandscapeTextHeight = 5400;

// The line step of a group `height` lines high, decipoints, before the
// limit of MaxLineAdvance: the group spread over the text height, on legal
// portrait paper stretched by 1.3 (over 9360 decipoints instead of 7200).
int lineStep(const PclLayout& layout, bool legal, int height) {
    if (layout.landscape) return divideRoundEven(kLandscapeTextHeight, height);
    const int step = divideRoundEven(kPortraitTextHeight, height);
    return legal ? divideRoundEven(13LL * step, 10) : step;
}

class PclPageWriter {
public:
    PclPageWriter(const PageLines& page, const std::vector<Block>& blocks, std::string& out)
        : page_(page), blocks_(blocks), out_(out) {}

    // Writes the lines of one group starting at (x, 90) with the given step.
    void group(const Group& g, int x, int step) {
        int y = kTopY;
        const int advance = std::min(step, MaxLineAdvance);
        for (int b = g.firstBlock; b <= g.lastBlock; ++b) {
            if (b != g.firstBlock) {  // the blank line between neighbouring blocks
                pcl::appendCursorPosition(out_, y, x);
                y += advance;
            }
            for (int index : blocks_[static_cast<std::size_t>(b)].lines) {
                pcl::appendCursorPosition(out_, y, x);
                out_ += page_[static_cast<std::size_t>(index)];
                y += advance;
            }
        }
    }

private:
    const PageLines& page_;
    const std::vector<Block>& blocks_;
    std::string& out_;
};

void portraitPage(const PclLayout& layout, const PageLines& page, const std::vector<Block>& blocks,
                  const std::vector<Group>& groups, bool legal, bool duplex, std::string& out) {
    out += pcl::reset();
    out += pcl::orientation(false);
    if (duplex) out += pcl::duplex();
    if (legal) out += pcl::legalPaper();
    out += pcl::primaryFont(layout.pitch, layout.height);
    out += pcl::pc8SymbolSet();
    PclPageWriter writer(page, blocks, out);
    for (const Group& g : groups) {
        writer.group(g, layout.leftX, lineStep(layout, legal, g.height));
        out += pcl::FormFeed;
    }
    out += pcl::reset();
}

void landscapePage(const PclLayout& layout, const PageLines& page, const std::vector<Block>& blocks,
                   const std::vector<Group>& groups, bool legal, std::string& out) {
    const int leftX = legal ? 720 : 180;
    const int rightX = legal ? 5670 : 4050;
    out += pcl::reset();
    out += pcl::orientation(true);
    if (legal) out += pcl::legalPaper();
    out += pcl::primaryFont(16.67, 8.5);
    out += pcl::pc8SymbolSet();
    PclPageWriter writer(page, blocks, out);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const Group& g = groups[k];
        writer.group(g, k % 2 == 0 ? leftX : rightX, lineStep(layout, legal, g.height));
        if (k % 2 == 1 || k + 1 == groups.size()) out += pcl::FormFeed;
    }
    out += pcl::reset();
}

}  // namespace

void renderPclJob(const std::string& prnPath, const std::string& pclPath, char layoutCode, bool legal,
                  bool duplex) {
    PclLayout layout;
    if (!layoutFor(layoutCode, layout)) return;
    const int linesPerGroup = legal ? layout.linesLegal : layout.linesLetter;
    const GroupRule rule{linesPerGroup, readableHeight(linesPerGroup, [&](int height) {
                             return lineStep(layout, legal, height);
                         })};

    PageReader reader(prnPath, ReadMode::Pcl);
    LineWriter output(pclPath);
    // The stream is gathered here and written in large pieces.
    std::string bytes;
    const auto write = [&] {
        output.writeRaw(bytes);
        bytes.clear();
    };

    // A page of more than four groups' worth of lines is printed as pieces
    // of at most that many, each laid out as a page of its own.
    const std::size_t pieceLines = 4 * static_cast<std::size_t>(linesPerGroup);
    PageLines page;
    while (!reader.atEnd()) {
        reader.readPage(page, pieceLines);
        // An all-blank page prints nothing.
        for (const PageGroups& grouped : groupPage(page, rule)) {
            if (layout.landscape)
                landscapePage(layout, page, grouped.blocks, grouped.groups, legal, bytes);
            else
                portraitPage(layout, page, grouped.blocks, grouped.groups, legal, duplex, bytes);
        }
        if (bytes.size() >= kWriteSize) write();
    }
    write();
    output.close();
}

}  // namespace quarnell
