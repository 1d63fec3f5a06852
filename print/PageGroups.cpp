#include "print/PageGroups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace quarnell {

std::vector<Block> findBlocks(const PageLines& page) {
    std::vector<Block> blocks;
    blocks.reserve(std::min<std::size_t>((page.size() + 1) / 2, 32));  // a block and a blank line each
    const int count = static_cast<int>(page.size());
    for (int i = 0; i < count;) {
        if (isBlank(page[static_cast<std::size_t>(i)])) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < count && !isBlank(page[static_cast<std::size_t>(end)])) ++end;
        std::vector<int>& lines = blocks.emplace_back().lines;
        lines.resize(static_cast<std::size_t>(end - i));
        std::iota(lines.begin(), lines.end(), i);
        i = end;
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
    std::array<int, 5> points{};  // 0, the inner cut points, n
    if (g > 1) {
        const std::array<int, 3> inner = bestCuts(cuts, n, g);
        std::copy(inner.begin(), inner.begin() + (g - 1), points.begin() + 1);
    }
    points[static_cast<std::size_t>(g)] = n;
    result.reserve(static_cast<std::size_t>(g));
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

namespace {

// The groups of `blocks` filled in order, none taller than `capacity`
// lines: each group as its parts (whole blocks, or pieces of a block
// longer than the capacity).
std::vector<std::vector<Block>> flow(const std::vector<Block>& blocks, int capacity) {
    std::vector<std::vector<Block>> groups;
    int height = 0;  // of the last group; 0 when there is none to add to
    const auto add = [&](std::vector<int>::const_iterator from, std::vector<int>::const_iterator to) {
        const int length = static_cast<int>(to - from);
        if (height == 0) groups.emplace_back();
        groups.back().push_back({std::vector<int>(from, to)});
        height += (height == 0 ? 0 : 1) + length;
        if (height >= capacity) height = 0;  // full
    };
    for (const Block& block : blocks) {
        const int length = static_cast<int>(block.lines.size());
        const int room = height == 0 ? capacity : capacity - height - 1;
        if (length <= room) {
            add(block.lines.begin(), block.lines.end());
            continue;
        }
        if (length <= capacity) {
            height = 0;  // a block that fits a group is not cut
            add(block.lines.begin(), block.lines.end());
            continue;
        }
        auto from = block.lines.begin();
        while (from != block.lines.end()) {
            const int left = height == 0 ? capacity : capacity - height - 1;
            if (left <= 0) {
                height = 0;
                continue;
            }
            const auto to = from + std::min<std::ptrdiff_t>(left, block.lines.end() - from);
            add(from, to);
            from = to;
        }
    }
    return groups;
}

// The groups of text the even rule cannot print readably, flowing (see
// groupPage): the capacity goes down from linesPerGroup for as long as the
// text needs no more groups, which evens them out.
std::vector<std::vector<Block>> flowGroups(const std::vector<Block>& blocks, int linesPerGroup) {
    std::vector<std::vector<Block>> groups = flow(blocks, linesPerGroup);
    for (int capacity = linesPerGroup - 1; capacity >= 1; --capacity) {
        std::vector<std::vector<Block>> tighter = flow(blocks, capacity);
        if (tighter.size() != groups.size()) break;
        groups = std::move(tighter);
    }
    return groups;
}

// Flowing groups laid out four a page.
void flowPages(std::vector<std::vector<Block>>& groups, std::vector<PageGroups>& pages) {
    constexpr std::size_t kGroupsPerPage = 4;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        if (k % kGroupsPerPage == 0) pages.emplace_back();
        PageGroups& page = pages.back();
        const int first = static_cast<int>(page.blocks.size());
        for (Block& part : groups[k]) page.blocks.push_back(std::move(part));
        const int last = static_cast<int>(page.blocks.size()) - 1;
        page.groups.push_back({first, last, runHeight(page.blocks, first, last)});
    }
}

// Whether no group is taller than the rule's readable height.
bool readable(const std::vector<Group>& groups, const GroupRule& rule) {
    return std::all_of(groups.begin(), groups.end(),
                       [&](const Group& group) { return group.height <= rule.maxHeight; });
}

// The even rule with g groups.
PageGroups evenGroups(std::vector<Block> blocks, int g) {
    cutBlocksForGroups(blocks, g);
    std::vector<Group> groups = selectGroups(blocks, g);
    return {std::move(blocks), std::move(groups)};
}

// The pages of one stretch of `lineCount` lines (see groupPage).
void stretchPages(std::vector<Block> blocks, int lineCount, const GroupRule& rule,
                  std::vector<PageGroups>& pages) {
    const int g = groupCount(lineCount, rule.linesPerGroup);
    if (static_cast<int>(blocks.size()) >= g) {
        // No block to cut: the groups are chosen over the blocks as they are.
        std::vector<Group> groups = selectGroups(blocks, g);
        if (readable(groups, rule)) {
            pages.push_back({std::move(blocks), std::move(groups)});
            return;
        }
    } else {
        PageGroups even = evenGroups(blocks, g);
        if (readable(even.groups, rule)) {
            pages.push_back(std::move(even));
            return;
        }
    }
    std::vector<std::vector<Block>> flowing = flowGroups(blocks, rule.linesPerGroup);
    const int most = std::min(4, static_cast<int>(flowing.size()));
    for (int more = g + 1; more <= most; ++more) {
        PageGroups even = evenGroups(blocks, more);
        if (readable(even.groups, rule)) {
            pages.push_back(std::move(even));
            return;
        }
    }
    flowPages(flowing, pages);
}

}  // namespace

std::vector<PageGroups> groupPage(const PageLines& page, const GroupRule& rule) {
    std::vector<PageGroups> pages;
    std::vector<Block> blocks = findBlocks(page);
    if (blocks.empty()) return pages;
    const int last = static_cast<int>(page.size()) - 1;
    const int gap = rule.linesPerGroup;  // the longest run of blank lines kept
    // Each stretch runs from its first line to its last; blank runs longer
    // than `gap` before the first block and after the last are left out.
    int start = blocks.front().lines.front() > gap ? blocks.front().lines.front() : 0;
    std::size_t first = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const bool lastBlock = b + 1 == blocks.size();
        const int end = blocks[b].lines.back();
        const int next = lastBlock ? last + 1 : blocks[b + 1].lines.front();
        if (!lastBlock && next - end - 1 <= gap) continue;
        const int stop = lastBlock && last - end <= gap ? last : end;
        if (first == 0 && lastBlock) {  // the page is one stretch
            stretchPages(std::move(blocks), stop - start + 1, rule, pages);
            break;
        }
        stretchPages(std::vector<Block>(blocks.begin() + static_cast<std::ptrdiff_t>(first),
                                        blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1),
                     stop - start + 1, rule, pages);
        first = b + 1;
        start = next;
    }
    return pages;
}

}  // namespace quarnell
