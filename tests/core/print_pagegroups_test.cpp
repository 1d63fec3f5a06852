#include "print/PageGroups.h"

#include "print/CanvasRenderer.h"
#include "print/LineStep.h"
#include "print/PclRenderer.h"
#include "tests/core/print_test_files.h"
#include "tests/support/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>

using namespace quarnell;

namespace {

std::vector<Block> blocksOf(const std::vector<int>& lengths) {
    std::vector<Block> blocks;
    int line = 0;
    for (int n : lengths) {
        Block b;
        for (int i = 0; i < n; ++i) b.lines.push_back(line++);
        ++line;
        blocks.push_back(b);
    }
    return blocks;
}

}  // namespace

TEST(PrintBlocks, BlankLinesSeparateAndVanish) {
    const PageLines page = {"", " \t", "A", "B", "", "", "", "C", "\x01\x20", "D", ""};
    const auto blocks = findBlocks(page);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].lines, (std::vector<int>{2, 3}));
    EXPECT_EQ(blocks[1].lines, (std::vector<int>{7}));
    EXPECT_EQ(blocks[2].lines, (std::vector<int>{9}));
    // three blank lines between two blocks count as one line of the group's height
    EXPECT_EQ(runHeight(blocks, 0, 1), 4);
    EXPECT_TRUE(findBlocks({"", "  "}).empty());
    // high bytes are not blank (PCL mode keeps them)
    EXPECT_EQ(findBlocks({"\xC4"}).size(), 1u);
}

TEST(PrintBlocks, NoLimitOnBlockCountOrLength) {
    PageLines page;
    for (int k = 0; k < 200; ++k) page.push_back("x");
    page.push_back("");
    for (int k = 0; k < 40; ++k) page.insert(page.end(), {"y", ""});
    const auto blocks = findBlocks(page);
    ASSERT_EQ(blocks.size(), 41u);
    EXPECT_EQ(blocks[0].lines.size(), 200u);
}

TEST(PrintGroups, GroupCount) {
    EXPECT_EQ(groupCount(1, 120), 1);
    EXPECT_EQ(groupCount(120, 120), 1);
    EXPECT_EQ(groupCount(121, 120), 2);
    EXPECT_EQ(groupCount(400, 90), 4);
    EXPECT_EQ(groupCount(480, 90), 4);
    EXPECT_EQ(groupCount(91, 90), 2);
}

TEST(PrintGroups, LargestProductEarliestCutOnTie) {
    struct Case {
        std::vector<int> lengths;
        int groups;
        std::vector<std::pair<int, int>> bounds;  // first, last block
        std::vector<int> heights;
    };
    const std::vector<Case> cases = {
        {{10, 10, 10}, 2, {{0, 0}, {1, 2}}, {10, 21}},  // 10*21 = 21*10: earliest cut
        {{10, 10, 10}, 3, {{0, 0}, {1, 1}, {2, 2}}, {10, 10, 10}},
        {{10, 10, 10}, 1, {{0, 2}}, {32}},
        {{30, 5, 5, 5, 5}, 2, {{0, 0}, {1, 4}}, {30, 23}},
        {{5, 5, 5, 5, 30}, 2, {{0, 3}, {4, 4}}, {23, 30}},
        {{1, 1, 1, 1, 1, 1, 1, 1}, 4, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}, {3, 3, 3, 3}},
        {{40, 2, 2, 40}, 3, {{0, 0}, {1, 2}, {3, 3}}, {40, 5, 40}},
    };
    for (const auto& c : cases) {
        const auto groups = selectGroups(blocksOf(c.lengths), c.groups);
        ASSERT_EQ(groups.size(), c.bounds.size());
        for (size_t k = 0; k < groups.size(); ++k) {
            EXPECT_EQ(groups[k].firstBlock, c.bounds[k].first) << k;
            EXPECT_EQ(groups[k].lastBlock, c.bounds[k].second) << k;
            EXPECT_EQ(groups[k].height, c.heights[k]) << k;
        }
    }
}

namespace {

// The cut by exhaustive search, as the rule states it: every way of cutting
// the blocks into g runs, in increasing order of the first run's last block,
// then the second's, then the third's; a candidate replaces the best so far
// only with a strictly larger product. Returns the last block of each run.
std::vector<int> exhaustiveCut(const std::vector<int>& lengths, int g) {
    const int n = static_cast<int>(lengths.size());
    const auto height = [&](int first, int last) {
        long long h = last - first;
        for (int b = first; b <= last; ++b) h += lengths[static_cast<size_t>(b)];
        return h;
    };
    std::vector<int> cut(static_cast<size_t>(g)), best;
    long long bestProduct = -1;
    const auto search = [&](auto&& self, int k, int first, long long product) -> void {
        if (k == g - 1) {
            cut[static_cast<size_t>(k)] = n - 1;
            if (product * height(first, n - 1) > bestProduct) {
                bestProduct = product * height(first, n - 1);
                best = cut;
            }
            return;
        }
        for (int last = first; last <= n - (g - k); ++last) {
            cut[static_cast<size_t>(k)] = last;
            self(self, k + 1, last + 1, product * height(first, last));
        }
    };
    search(search, 0, 0, 1);
    return best;
}

}  // namespace

TEST(PrintGroups, FastCutEqualsTheExhaustiveSearch) {
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        const int n = 1 + static_cast<int>(random() % (round < 1900 ? 24 : 64));
        // short blocks from a few lengths make many equal products
        const int most = round % 2 == 0 ? 3 : 40;
        std::vector<int> lengths(static_cast<size_t>(n));
        for (int& length : lengths) length = 1 + static_cast<int>(random() % most);
        const std::vector<Block> blocks = blocksOf(lengths);
        for (int g = 1; g <= std::min(4, n); ++g) {
            const auto groups = selectGroups(blocks, g);
            std::vector<int> lasts;
            for (const Group& group : groups) lasts.push_back(group.lastBlock);
            ASSERT_EQ(lasts, exhaustiveCut(lengths, g)) << "round " << round << ", " << g << " groups";
            for (const Group& group : groups)
                ASSERT_EQ(group.height, runHeight(blocks, group.firstBlock, group.lastBlock));
        }
    }
}

TEST(PrintGroups, FewerBlocksThanGroupsAreCutFromTheLongest) {
    struct Case {
        std::vector<int> lengths;
        int groups;
        std::vector<int> parts;  // lengths after the cut
    };
    const std::vector<Case> cases = {
        {{97}, 2, {49, 48}},                                            // the longer part first
        {{100, 98}, 3, {50, 50, 98}},                                   // the longest block takes the cut
        {{200}, 3, {67, 67, 66}},     {{10, 30}, 4, {10, 10, 10, 10}},  // 30 in three parts of 10
        {{12, 12}, 3, {6, 6, 12}},                                      // equals: the earlier block
        {{1, 2}, 4, {1, 1, 1}},                                         // no line left to cut
        {{5, 5, 5}, 2, {5, 5, 5}},                                      // enough blocks: unchanged
    };
    for (const auto& c : cases) {
        std::vector<Block> blocks = blocksOf(c.lengths);
        std::vector<int> lines;
        for (const Block& b : blocks) lines.insert(lines.end(), b.lines.begin(), b.lines.end());
        cutBlocksForGroups(blocks, c.groups);
        std::vector<int> parts, after;
        for (const Block& b : blocks) {
            parts.push_back(static_cast<int>(b.lines.size()));
            after.insert(after.end(), b.lines.begin(), b.lines.end());
        }
        EXPECT_EQ(parts, c.parts) << c.lengths.size() << " blocks, " << c.groups << " groups";
        EXPECT_EQ(after, lines);  // every line once, in order
    }
    // a whole page: one block of 97 lines in groups of 90 still gets two groups
    const std::vector<PageGroups> page = groupPage(PageLines(97, "x"), {90, 121});
    ASSERT_EQ(page.size(), 1u);
    ASSERT_EQ(page[0].groups.size(), 2u);
    EXPECT_EQ(page[0].groups[0].height, 49);
    EXPECT_EQ(page[0].groups[1].height, 48);
    EXPECT_TRUE(groupPage({"", " "}, {90, 121}).empty());
}

TEST(PrintGroups, FewerBlocksThanGroupsGivesOneBlockEach) {
    auto groups = selectGroups(blocksOf({7, 3}), 4);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].height, 7);
    EXPECT_EQ(groups[1].firstBlock, 1);
    EXPECT_TRUE(selectGroups({}, 3).empty());
}

TEST(PrintGroups, ReadableHeightOfEachLayout) {
    // the tallest group whose step is at least 3/4 of the design step
    const auto portrait = [](int h) { return divideRoundEven(7200, h); };
    const auto legal = [](int h) { return divideRoundEven(13LL * divideRoundEven(7200, h), 10); };
    const auto landscape = [](int h) { return divideRoundEven(5400, h); };
    EXPECT_EQ(readableHeight(90, portrait), 121);   // J letter: design 80, 121 lines 60
    EXPECT_EQ(readableHeight(117, legal), 154);     // J legal: design 81, 154 lines 61
    EXPECT_EQ(readableHeight(120, portrait), 161);  // H letter: design 60, 161 lines 45
    EXPECT_EQ(readableHeight(156, legal), 208);     // H legal: design 60, 208 lines 46
    EXPECT_EQ(readableHeight(90, landscape), 121);  // G: design 60, 121 lines 45
}

namespace {

using quarnell::test::RecordingPrinter;
using quarnell::test::TempFolder;

// A print file of blocks of the given lengths, each line "B<block>.<line>";
// a negative length is that many blank lines instead of the one between blocks.
std::string blockFile(const std::vector<int>& lengths) {
    std::string text;
    bool gap = false;
    for (std::size_t b = 0; b < lengths.size(); ++b) {
        if (lengths[b] < 0) {
            for (int k = 0; k < -lengths[b]; ++k) text += "\r\n";
            gap = true;
            continue;
        }
        if (!text.empty() && !gap) text += "\r\n";
        gap = false;
        for (int k = 1; k <= lengths[b]; ++k)
            text += "B" + std::to_string(b) + "." + std::to_string(k) + "\r\n";
    }
    return text;
}

std::vector<std::string> linesOf(const std::vector<int>& lengths) {
    std::vector<std::string> lines;
    for (std::size_t b = 0; b < lengths.size(); ++b)
        for (int k = 1; k <= lengths[b]; ++k)
            lines.push_back("B" + std::to_string(b) + "." + std::to_string(k));
    return lines;
}

// A line as it lands on paper: its sheet, column and baseline.
struct Placed {
    int sheet = 0, x = 0, y = 0;
    std::string text;
};

// What the PCL stream puts on paper (the empty lines between blocks left out).
std::vector<Placed> pclPlaced(const std::string& prn, char code, bool legal) {
    TempFolder folder;
    renderPclJob(folder.write("Quarnell.PRN", prn), folder.file("Quarnell.PCL"), code, legal, false);
    const std::string pcl = folder.read("Quarnell.PCL");
    static const std::regex token("\x1B&a0([0-9]+)v0([0-9]+)H([^\x1B\x0C]*)|\x0C");
    std::vector<Placed> placed;
    int sheet = 0;
    for (auto it = std::sregex_iterator(pcl.begin(), pcl.end(), token); it != std::sregex_iterator(); ++it) {
        if ((*it)[0] == "\x0C") {
            ++sheet;
        } else if ((*it)[3].length() > 0) {
            placed.push_back({sheet, std::stoi((*it)[2]), std::stoi((*it)[1]), (*it)[3]});
        }
    }
    return placed;
}

// What the canvas draws on a letter printer of 720 dpi, where a device pixel
// is a grid unit (usable height 7200 portrait, 5400 landscape).
std::vector<Placed> canvasPlaced(const std::string& prn, char code) {
    TempFolder folder;
    RecordingPrinter printer(5760, 7560);
    printer.dpi = 720;
    bool legal = false;
    printOnCanvas(printer, folder.write("Quarnell.PRN", prn), code, legal);
    std::vector<Placed> placed;
    for (const auto& t : printer.texts()) placed.push_back({t.sheet, t.x, t.y, t.text});
    return placed;
}

// The closest two lines of one column of one sheet, and the sheets used.
struct Spread {
    int closest = 1 << 30;
    int sheets = 0;
};
Spread spreadOf(const std::vector<Placed>& placed) {
    Spread spread;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        spread.sheets = std::max(spread.sheets, placed[i].sheet + 1);
        for (std::size_t j = i + 1; j < placed.size() && placed[j].sheet == placed[i].sheet; ++j)
            if (placed[j].x == placed[i].x) {
                spread.closest = std::min(spread.closest, placed[j].y - placed[i].y);
                break;
            }
    }
    return spread;
}

}  // namespace

TEST(PrintGroups, OverfullPagesStayReadableThroughBothRenderers) {
    struct Case {
        const char* name;
        std::vector<int> lengths;  // blocks; a negative entry is a run of blank lines
        char code;
        bool legal;
        int design;     // the layout's design step, decipoints (grid units on the canvas)
        int pclSheets;  // 0: not checked
    };
    std::vector<int> twelveB(12, 20);
    twelveB[5] = 1000;
    const std::vector<Case> cases = {
        // a block longer than 4 x L beside eleven short ones
        {"1000-line block, J letter", twelveB, 'J', false, 80, 0},
        {"1000-line block, H legal", twelveB, 'H', true, 60, 0},
        {"1000-line block, G", twelveB, 'G', false, 60, 0},
        // one block of about 1.3 x L or more in a page of few blocks
        {"[3, 200] H letter", {3, 200}, 'H', false, 60, 2},
        {"[3, 400, 10, 10] H letter", {3, 400, 10, 10}, 'H', false, 60, 0},
        {"[3, 130] J letter", {3, 130}, 'J', false, 80, 2},
        // the fewer-blocks cut: H legal leaves nothing cut at g = 2
        {"[300, 5] H legal", {300, 5}, 'H', true, 60, 2},
        {"[300, 5] H letter, readable as it is", {300, 5}, 'H', false, 60, 3},
        // blank lines never fill a sheet
        {"two blocks 700 blank lines apart", {5, -700, 5}, 'J', false, 80, 2},
        {"a block after 500 blank lines", {-500, 8}, 'G', false, 60, 1},
    };
    for (const Case& c : cases) {
        const std::string prn = blockFile(c.lengths);
        std::vector<std::vector<Placed>> runs = {pclPlaced(prn, c.code, c.legal)};
        if (!c.legal) runs.push_back(canvasPlaced(prn, c.code));
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const char* renderer = r == 0 ? "PCL" : "canvas";
            std::vector<std::string> texts;
            for (const Placed& p : runs[r]) texts.push_back(p.text);
            EXPECT_EQ(texts, linesOf(c.lengths))
                << c.name << ", " << renderer << ": every line once, in order";
            const Spread spread = spreadOf(runs[r]);
            EXPECT_GE(4 * spread.closest, 3 * c.design) << c.name << ", " << renderer;
            if (r == 0 && c.pclSheets > 0) {
                EXPECT_EQ(spread.sheets, c.pclSheets) << c.name;
            }
        }
    }
}

TEST(PrintGroups, OverfullTextFlowsIntoFurtherGroupsAndPages) {
    const GroupRule rule{90, 121};
    const auto heights = [](const std::vector<PageGroups>& pages) {
        std::vector<std::vector<int>> out;
        for (const PageGroups& page : pages) {
            out.emplace_back();
            for (const Group& g : page.groups) out.back().push_back(g.height);
        }
        return out;
    };
    const auto page = [](const std::vector<int>& lengths) {
        PageLines lines;
        for (int length : lengths) {
            if (!lines.empty()) lines.push_back("");
            lines.insert(lines.end(), static_cast<std::size_t>(length), "x");
        }
        return lines;
    };
    // readable as the even rule cuts it: unchanged
    EXPECT_EQ(heights(groupPage(page({100, 98}), rule)), (std::vector<std::vector<int>>{{50, 50, 98}}));
    // [1, 50, 69] would be 122 lines in three groups: one group more
    EXPECT_EQ(heights(groupPage(page({1, 50, 69, 78, 52}), rule)),
              (std::vector<std::vector<int>>{{52, 69, 78, 52}}));
    // 282 lines of one block and three short ones: the block is cut into
    // parts of at most 90 lines, the short blocks share the last group
    EXPECT_EQ(heights(groupPage(page({282, 21, 20, 28}), rule)),
              (std::vector<std::vector<int>>{{89, 89, 89, 87}}));
    // a 3-line heading and a block of 130: the block cut, the heading on the
    // first sheet with it (the even rule with three groups would give it one
    // of its own)
    EXPECT_EQ(heights(groupPage(page({3, 130}), rule)), (std::vector<std::vector<int>>{{67, 67}}));
    // more than four groups' worth flows on into a further page
    EXPECT_EQ(heights(groupPage(page({400, 30}), rule)),
              (std::vector<std::vector<int>>{{87, 87, 87, 87}, {83}}));
}
