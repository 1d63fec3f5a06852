#pragma once
// The blocks of non-blank lines of a page and their distribution over one to
// four groups so that the groups are as even as possible, shared by both page
// renderers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace quarnell {

// The lines of one page (or piece of a page), each of at most MaxLineChars
// bytes (print/PageReader.h). The lines are views: whoever fills a PageLines
// keeps the bytes alive while it is used (the page reader's until its next
// readPage).
using PageLines = std::vector<std::string_view>;

struct Block {
    std::vector<int> lines;
};  // 0-based page line indexes, in order

// A line is blank when every byte in it is 0x20 or lower (an empty line is
// blank). Eight bytes at a time: a byte above 0x20 has its top bit set, or
// gets it when 0x5F is added to its low seven bits (no carry leaves a byte).
inline bool isBlank(std::string_view line) {
    constexpr std::uint64_t low = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t add = 0x5F5F5F5F5F5F5F5Full;
    constexpr std::uint64_t top = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + i, sizeof word);
        if ((((word & low) + add) | word) & top) return false;
    }
    for (; i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) > 0x20) return false;
    return true;
}

// The blocks of non-blank lines of a page. There is no limit on the number or
// length of blocks.
std::vector<Block> findBlocks(const PageLines& page);

// min(4, (lineCount - 1) div linesPerGroup + 1), for lineCount >= 1.
int groupCount(int lineCount, int linesPerGroup);

struct Group {
    int firstBlock = 0;
    int lastBlock = 0;
    int height = 0;
};  // 0-based, inclusive

// Height of blocks a..b (0-based, inclusive): their lengths plus one blank
// line between neighbours.
int runHeight(const std::vector<Block>& blocks, int first, int last);

// Cuts the blocks into `groups` consecutive runs whose product of heights is
// largest; on a tie the earliest cut wins (the shortest first run, then the
// shortest second, then the third). With fewer blocks than groups every block
// is a group of its own; with no block the result is empty. Takes time
// linear in the number of blocks.
std::vector<Group> selectGroups(const std::vector<Block>& blocks, int groups);

// With fewer blocks than groups, cuts blocks at line boundaries until there
// are `groups` of them (or every part is one line): each further cut goes to
// the block whose parts are longest (the earliest of equals), and a block cut
// into p parts gets parts as even as possible, the longer ones first.
void cutBlocksForGroups(std::vector<Block>& blocks, int groups);

// How a layout spreads its groups: linesPerGroup lines (L) fill a group at
// the layout's design line step, and maxHeight is the tallest group still
// printed: the tallest whose step is at least three quarters of the design
// step (see readableHeight).
struct GroupRule {
    int linesPerGroup = 90;
    int maxHeight = 120;
};

// The tallest group height h >= linesPerGroup with 4 * stepOf(h) >=
// 3 * stepOf(linesPerGroup), where stepOf(h) is the layout's line step for a
// group h lines high (falling as h grows).
template <class StepOf>
int readableHeight(int linesPerGroup, StepOf stepOf) {
    const int design = stepOf(linesPerGroup);
    int height = linesPerGroup;
    while (4 * stepOf(height + 1) >= 3 * design) ++height;
    return height;
}

// The blocks of one laid-out page and its one to four groups.
struct PageGroups {
    std::vector<Block> blocks;
    std::vector<Group> groups;
};

// The groups of a page (or piece of one), as the pages laid out one after
// the other: the even rule gives one, and a page the rule cannot print
// readably gives more. Empty for a page without a non-blank line.
//
// The even rule: groupCount lines per group, blocks cut to make up the
// groups where there are fewer (cutBlocksForGroups), and the most even cut
// (selectGroups). Two things set it aside:
// - A run of more than linesPerGroup blank lines ends the text before it and
//   is dropped; the text on either side is grouped on its own, so blank
//   lines never fill a sheet.
// - Where a group of the even rule is taller than maxHeight, the text
//   flows instead: blocks fill groups of at most C <= linesPerGroup lines in
//   order, a block that does not fit the room left starts the next group,
//   and one longer than C is cut at line boundaries, filling the room and
//   going on in the next groups. C goes down from linesPerGroup for as long
//   as the text needs no more groups; the groups are laid out four a page.
//   Where the even rule with more groups (up to four, and no more than the
//   flow needs) is readable, the first such is taken instead.
// Every non-blank line is in exactly one block, in page order.
std::vector<PageGroups> groupPage(const PageLines& page, const GroupRule& rule);

}  // namespace quarnell
