#include "print/PageGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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
    const PageGroups page = groupPage(PageLines(97, "x"), 90);
    ASSERT_EQ(page.groups.size(), 2u);
    EXPECT_EQ(page.groups[0].height, 49);
    EXPECT_EQ(page.groups[1].height, 48);
    EXPECT_TRUE(groupPage({"", " "}, 90).groups.empty());
}

TEST(PrintGroups, FewerBlocksThanGroupsGivesOneBlockEach) {
    auto groups = selectGroups(blocksOf({7, 3}), 4);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].height, 7);
    EXPECT_EQ(groups[1].firstBlock, 1);
    EXPECT_TRUE(selectGroups({}, 3).empty());
}
