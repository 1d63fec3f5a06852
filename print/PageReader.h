#pragma once
// The common front end of both page renderers: reads a print file one page at
// a time, cuts a page into blocks of non-blank lines and distributes the
// blocks over one to four groups so that the groups are as even as possible.
#include <cstdio>
#include <string>
#include <vector>

namespace quarnell {

// Canvas: bytes 0x80-0xFF become plain ASCII (box drawing to - | + *, the rest
// a space) and the byte 0x02 ends a page like a form feed.
// Pcl: every byte passes unchanged; 0x02 is an ordinary byte.
enum class ReadMode { Canvas, Pcl };

// The stored lines of one page (or piece of a page), each of at most
// MaxLineChars bytes.
using PageLines = std::vector<std::string>;

inline constexpr std::size_t MaxLineChars = 80;
// No limit on the lines of a page: readPage returns whole pages.
inline constexpr std::size_t WholePages = static_cast<std::size_t>(-1);

// The canvas translation of one byte (bytes below 0x80 are returned as they are).
char canvasChar(unsigned char byte);

// Reads a print file page by page. A page ends at a form feed (and at 0x02 in
// canvas mode); a line ends at CR, or at a page end, which loses that line.
// Line feeds are ignored. No line is ever dropped. The file is read in large
// chunks; the reader owns the open file for its lifetime.
class PageReader {
public:
    PageReader(const std::string& path, ReadMode mode);  // throws FileError
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    bool atEnd() const;
    // Replaces `page` with the next page's lines (reusing its storage). A
    // page of more than maxLines lines comes as consecutive pieces of at most
    // maxLines lines, one a call: a piece ends at the last point within its
    // maxLines lines that is not inside a block (so its trailing blank lines
    // stay with it), or after maxLines lines when one block runs through all
    // of them; the rest of the page follows as the next piece. Returns true
    // when `page` begins a page of the file, false when it continues one.
    // Throws FileError when a read fails.
    bool readPage(PageLines& page, std::size_t maxLines = WholePages);

private:
    enum class LineEnd { None, Line, Page };
    bool fill();
    LineEnd readLine(std::string& line);
    const unsigned char* pageEnd();

    std::string path_;
    ReadMode mode_;
    std::FILE* file_ = nullptr;
    std::vector<unsigned char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    std::size_t pageEnd_ = 0;  // see pageEnd()
    bool pageEndKnown_ = false;
    PageLines carry_;  // the lines of a cut page after the piece last returned
    PageLines spare_;  // line strings not in use, kept for their storage
    bool continuing_ = false;
};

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
