#include "print/PageGroups.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quarnell {

bool isBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

std::vector<Block> findBlocks(const PageLines& page) {
    std::vector<Block> blocks;
    bool open = false;
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (isBlank(page[i])) {
            open = false;
            continue;
        }
        if (!open) blocks.emplace_back();
        open = true;
        blocks.back().lines.push_back(static_cast<int>(i));
    }
    return blocks;
}

int groupCount(int lineCount, int linesPerGroup) {
    return std::min(4, (lineCount - 1) / linesPerGroup + 1);
}

int runHeight(const std::vector<Block>& blocks, int first, int last) {
    int height = last - first;
    for (int b = first; b <= last; ++b)
        height += static_cast<int>(blocks[static_cast<std::size_t>(b)].lines.size());
    return height;
}

namespace {

// The cut is searched over cut points 0 = c0 < c1 < ... < cg = n, group k
// holding blocks c(k-1) .. ck - 1. With edge[i] = the lengths of blocks
// 0..i-1 plus i, the height of the run from cut point a to cut point b is
// edge[b] - edge[a] - 1.
struct Cuts {
    std::vector<std::int64_t> edge;

    std::int64_t height(int a, int b) const {
        return edge[static_cast<std::size_t>(b)] - edge[static_cast<std::size_t>(a)] - 1;
    }

    // The earliest cut point c (a < c < b) at which the product of the two
    // runs a..c and c..b is largest. That product is a concave function of
    // edge[c], so over c it rises and then falls: moving from c to c + 1
    // keeps or lowers it exactly when edge[c] + edge[c + 1] >= edge[a] +
    // edge[b]. The first such c is the earliest best. The search starts at
    // `from`, which the caller knows to lie at or before it.
    int bestSplit(int a, int b, int from) const {
        const std::int64_t target = edge[static_cast<std::size_t>(a)] + edge[static_cast<std::size_t>(b)];
        int c = std::max(from, a + 1);
        while (c < b - 1 &&
               edge[static_cast<std::size_t>(c)] + edge[static_cast<std::size_t>(c) + 1] < target)
            ++c;
        return c;
    }
};

// The cut points c1 .. c(g-1) of the largest product, the earliest in the
// order (c1, then c2, then c3) among equals, for 2 <= g <= min(4, n). The
// loop runs over one cut point; the best other cut points only move right as
// it does (edge[a] + edge[b] grows), so each search goes on from the last
// one's answer: linear in n. The products are exact for runs of fewer than
// 200,000 lines in all.
std::array<int, 3> bestCuts(const Cuts& cuts, int n, int g) {
    if (g == 2) return {cuts.bestSplit(0, n, 1), 0, 0};
    std::array<int, 3> best{};
    std::int64_t bestProduct = -1;
    if (g == 3) {
        int c2 = 2;
        for (int c1 = 1; c1 <= n - 2; ++c1) {
            c2 = cuts.bestSplit(c1, n, c2);
            const std::int64_t product = cuts.height(0, c1) * cuts.height(c1, c2) * cuts.height(c2, n);
            if (product > bestProduct) {
                bestProduct = product;
                best = {c1, c2, 0};
            }
        }
        return best;
    }
    // g == 4: for each middle cut the two halves are split independently.
    // The best first cut never moves left as the middle cut moves right, so
    // of equal products the earliest middle cut also has the earliest first.
    int c1 = 1, c3 = 3;
    for (int c2 = 2; c2 <= n - 2; ++c2) {
        c1 = cuts.bestSplit(0, c2, c1);
        c3 = cuts.bestSplit(c2, n, c3);
        const std::int64_t product =
            cuts.height(0, c1) * cuts.height(c1, c2) * cuts.height(c2, c3) * cuts.height(c3, n);
        if (product > bestProduct) {
            bestProduct = product;
            best = {c1, c2, c3};
        }
    }
    return best;
}

}  // namespace

std::vector<Group> selectGroups(const std::vector<Block>& blocks, int groups) {
    const int n = static_cast<int>(blocks.size());
    std::vector<Group> result;
    if (n == 0 || groups < 1) return result;
    const int g = std::min({groups, n, 4});
    Cuts cuts;
    cuts.edge.assign(blocks.size() + 1, 0);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        cuts.edge[i + 1] = cuts.edge[i] + static_cast<std::int64_t>(blocks[i].lines.size()) + 1;
    std::vector<int> points = {0};
    if (g > 1) {
        const std::array<int, 3> inner = bestCuts(cuts, n, g);
        points.insert(points.end(), inner.begin(), inner.begin() + (g - 1));
    }
    points.push_back(n);
    for (int k = 0; k < g; ++k) {
        const int first = points[static_cast<std::size_t>(k)];
        const int end = points[static_cast<std::size_t>(k) + 1];
        result.push_back({first, end - 1, static_cast<int>(cuts.height(first, end))});
    }
    return result;
}

void cutBlocksForGroups(std::vector<Block>& blocks, int groups) {
    const int n = static_cast<int>(blocks.size());
    if (n == 0 || n >= groups) return;
    std::vector<int> parts(blocks.size(), 1);
    const auto partLength = [&](std::size_t i) {
        const int length = static_cast<int>(blocks[i].lines.size());
        return (length + parts[i] - 1) / parts[i];
    };
    for (int made = n; made < groups; ++made) {
        std::size_t longest = blocks.size();
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (partLength(i) > 1 && (longest == blocks.size() || partLength(i) > partLength(longest)))
                longest = i;
        if (longest == blocks.size()) break;  // every part is a single line
        ++parts[longest];
    }
    std::vector<Block> cut;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::vector<int>& lines = blocks[i].lines;
        const std::size_t p = static_cast<std::size_t>(parts[i]);
        std::size_t from = 0;
        for (std::size_t k = 0; k < p; ++k) {
            const std::size_t length = lines.size() / p + (k < lines.size() % p ? 1 : 0);
            cut.push_back({std::vector<int>(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                            lines.begin() + static_cast<std::ptrdiff_t>(from + length))});
            from += length;
        }
    }
    blocks = std::move(cut);
}

PageGroups groupPage(const PageLines& page, int linesPerGroup) {
    PageGroups result;
    result.blocks = findBlocks(page);
    if (result.blocks.empty()) return result;
    const int g = groupCount(static_cast<int>(page.size()), linesPerGroup);
    cutBlocksForGroups(result.blocks, g);
    result.groups = selectGroups(result.blocks, g);
    return result;
}

}  // namespace quarnell
