#pragma once
// The blocks of non-blank lines of a page and their distribution over one to
// four groups so that the groups are as even as possible, shared by both page
// renderers.
#include <string>
#include <vector>

namespace quarnell {

// The stored lines of one page (or piece of a page), each of at most
// MaxLineChars bytes (print/PageReader.h).
using PageLines = std::vector<std::string>;

struct Block {
    std::vector<int> lines;
};  // 0-based page line indexes, in order

// A line is blank when every byte in it is 0x20 or lower (an empty line is blank).
bool isBlank(const std::string& line);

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

// The blocks of a page and their groups: groupCount lines per group, blocks
// cut to make up the groups where there are fewer, and the most even cut.
// Both are empty for a page without a non-blank line.
struct PageGroups {
    std::vector<Block> blocks;
    std::vector<Group> groups;
};
PageGroups groupPage(const PageLines& page, int linesPerGroup);

}  // namespace quarnell
