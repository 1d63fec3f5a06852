// The page reader, the blocks of a page and the group selection. Input: one
// option byte (bit 0: canvas reading mode, bits 1-2: lines per group 90, 117,
// 120 or 156, bits 3-5: a group count 0 to 7 tried beside the computed one),
// then the bytes of the print file "Quarnell.PRN".
//
// Checked: the pages are the ones fuzz/FuzzSupport reads from the bytes
// itself (every line whole up to 80 bytes, none lost); a line holds at most 80 bytes, no page or line end (nor, in canvas
// mode, a byte 0x80 or above); read in pieces of at most four groups' worth
// of lines, a page comes back whole, each piece cut where no block is, or
// after a block running through all of it; every line of a page is in
// exactly one block or blank, blocks are runs of non-blank lines kept apart
// by blank ones; the groups are consecutive and cover every block, as many as
// asked for (at most 4 and at most one a block), with their heights right; on
// pages of up to 40 blocks the cut is the one of largest product of heights,
// the earliest one on a tie; a grouped page keeps every non-blank line once,
// in order, in groups none taller than the readable height.
#include "fuzz/FuzzSupport.h"
#include "io/FileError.h"
#include "print/PageGroups.h"
#include "print/PageReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace quarnell;
using namespace quarnell::fuzz;

namespace {

bool blankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

void checkPage(const PageLines& page, ReadMode mode) {
    for (const std::string_view line : page) {
        check(line.size() <= MaxLineChars, "a line holds at most 80 bytes");
        check(line.find_first_of("\r\n\f") == std::string_view::npos, "no line or page end inside a line");
        if (mode == ReadMode::Canvas)
            for (char c : line)
                check(c != '\x02' && static_cast<unsigned char>(c) < 0x80, "canvas lines are plain ASCII");
    }
}

void checkBlocks(const PageLines& page, const std::vector<Block>& blocks) {
    std::vector<int> owner(page.size(), -1);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<int>& lines = blocks[b].lines;
        check(!lines.empty(), "no empty block");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            check(lines[i] >= 0 && static_cast<std::size_t>(lines[i]) < page.size(),
                  "block lines are on the page");
            check(i == 0 || lines[i] == lines[i - 1] + 1, "a block is a run of consecutive lines");
            owner[static_cast<std::size_t>(lines[i])] = static_cast<int>(b);
        }
        if (b > 0)
            check(lines.front() > blocks[b - 1].lines.back() + 1, "blocks are kept apart by blank lines");
    }
    for (std::size_t i = 0; i < page.size(); ++i)
        check(blankLine(page[i]) == (owner[i] < 0), "every non-blank line is in a block, no blank one is");
}

// The largest product of run heights over every cut into g runs, earliest
// cut first on a tie (lexicographically smallest last blocks).
std::vector<int> bestCut(const std::vector<Block>& blocks, int g) {
    const int n = static_cast<int>(blocks.size());
    std::vector<int> best;
    std::int64_t bestProduct = -1;
    std::vector<int> cut(static_cast<std::size_t>(g));
    const auto search = [&](auto&& self, int k, int first, std::int64_t product) -> void {
        if (k == g - 1) {
            cut[static_cast<std::size_t>(k)] = n - 1;
            const std::int64_t total = product * runHeight(blocks, first, n - 1);
            if (total > bestProduct) {
                bestProduct = total;
                best = cut;
            }
            return;
        }
        for (int last = first; last <= n - (g - k); ++last) {
            cut[static_cast<std::size_t>(k)] = last;
            self(self, k + 1, last + 1, product * runHeight(blocks, first, last));
        }
    };
    search(search, 0, 0, 1);
    return best;
}

void checkGroups(const std::vector<Block>& blocks, int asked) {
    const std::vector<Group> groups = selectGroups(blocks, asked);
    const int n = static_cast<int>(blocks.size());
    if (n == 0 || asked < 1) {
        check(groups.empty(), "no block or no group asked gives no group");
        return;
    }
    const int g = std::min({asked, n, 4});
    check(static_cast<int>(groups.size()) == g, "as many groups as asked, at most 4 and one a block");
    int next = 0;
    for (const Group& group : groups) {
        check(group.firstBlock == next && group.lastBlock >= group.firstBlock, "groups are consecutive");
        check(group.height == runHeight(blocks, group.firstBlock, group.lastBlock),
              "a group's height is right");
        next = group.lastBlock + 1;
    }
    check(next == n, "the groups cover the page");
    if (n > 40) return;
    const std::vector<int> best = bestCut(blocks, g);
    for (int k = 0; k < g; ++k)
        check(groups[static_cast<std::size_t>(k)].lastBlock == best[static_cast<std::size_t>(k)],
              "the groups are the most even cut, the earliest on a tie");
}

// groupPage: the pages of a page hold every non-blank line once, in order,
// each in one to four consecutive groups, none taller than the readable
// height; a page the even rule prints readably keeps its group count unless
// it has fewer non-blank lines.
void checkGroupedPage(const PageLines& page, const GroupRule& rule) {
    const std::vector<PageGroups> pages = groupPage(page, rule);
    std::vector<int> nonBlank;
    for (std::size_t i = 0; i < page.size(); ++i)
        if (!blankLine(page[i])) nonBlank.push_back(static_cast<int>(i));
    std::vector<int> inBlocks;
    for (const PageGroups& grouped : pages) {
        check(!grouped.groups.empty() && grouped.groups.size() <= 4, "one to four groups a page");
        for (const Block& block : grouped.blocks) {
            check(!block.lines.empty(), "no empty block part");
            for (std::size_t i = 1; i < block.lines.size(); ++i)
                check(block.lines[i] == block.lines[i - 1] + 1, "a block part is a run of consecutive lines");
            inBlocks.insert(inBlocks.end(), block.lines.begin(), block.lines.end());
        }
        int next = 0;
        for (const Group& group : grouped.groups) {
            check(group.firstBlock == next && group.lastBlock >= group.firstBlock,
                  "grouped parts are consecutive");
            check(group.height == runHeight(grouped.blocks, group.firstBlock, group.lastBlock),
                  "a group's height is right");
            check(group.height <= rule.maxHeight, "no group is taller than the readable height");
            next = group.lastBlock + 1;
        }
        check(next == static_cast<int>(grouped.blocks.size()), "the groups cover the page");
    }
    check(inBlocks == nonBlank, "the block parts hold every non-blank line once, in order");
    if (nonBlank.empty()) check(pages.empty(), "a blank page has no group");
}

// Reads the file again in pieces of at most maxLines lines: they make up the
// whole pages, each cut where no block is or after a block filling the piece.
void checkPieces(const std::string& path, ReadMode mode, std::size_t maxLines,
                 const std::vector<StoredPage>& pages) {
    PageReader reader(path, mode);
    std::vector<StoredPage> joined;
    PageLines piece;
    StoredPage previous;
    while (!reader.atEnd()) {
        const bool begins = reader.readPage(piece, maxLines);
        check(piece.size() <= maxLines, "a piece holds at most its lines");
        if (!begins) {
            check(!joined.empty() && !piece.empty(), "a continuing piece follows a page");
            const bool atGap = blankLine(previous.back()) || blankLine(piece.front());
            const bool fullBlock =
                previous.size() == maxLines && std::none_of(previous.begin(), previous.end(), blankLine);
            check(atGap || fullBlock, "a piece ends where no block is, or after a block filling it");
            joined.back().insert(joined.back().end(), piece.begin(), piece.end());
        } else {
            joined.emplace_back(piece.begin(), piece.end());
        }
        previous.assign(piece.begin(), piece.end());
    }
    check(joined == pages, "the pieces make up the whole pages");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t options = input.byte();
    const ReadMode mode = options & 1 ? ReadMode::Canvas : ReadMode::Pcl;
    constexpr std::array<int, 4> kLinesPerGroup = {90, 117, 120, 156};
    const int linesPerGroup = kLinesPerGroup[(options >> 1) & 3];
    const int extraGroups = (options >> 3) & 7;
    const GroupRule rule{linesPerGroup, readableHeight(linesPerGroup, [](int height) {
                             return (7200 + height / 2) / height;
                         })};

    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    const std::string_view prn = input.rest();
    folder.write("Quarnell.PRN", prn);
    PageReader reader(folder / "Quarnell.PRN", mode);
    PageLines page;
    std::vector<StoredPage> pages;
    while (!reader.atEnd()) {
        check(reader.readPage(page), "a whole page begins a page");
        check(pages.size() <= size, "every page read takes at least one byte");
        pages.emplace_back(page.begin(), page.end());
        checkPage(page, mode);
        const std::vector<Block> blocks = findBlocks(page);
        checkBlocks(page, blocks);
        if (page.empty()) continue;
        const int g = groupCount(static_cast<int>(page.size()), linesPerGroup);
        check(g >= 1 && g <= 4, "one to four groups");
        checkGroups(blocks, g);
        if (extraGroups != g) checkGroups(blocks, extraGroups);
        checkGroupedPage(page, rule);
    }
    check(pages == modelPages(prn, mode), "the pages hold the file's lines, whole and in order");
    checkPieces(folder / "Quarnell.PRN", mode, 4 * static_cast<std::size_t>(linesPerGroup), pages);
    return 0;
}
