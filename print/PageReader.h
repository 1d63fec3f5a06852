#pragma once
// The common front end of both page renderers: reads a print file one page at
// a time, cuts a page into blocks of non-blank lines and distributes the
// blocks over one to four groups so that the groups are as even as possible.
#include "io/ByteStream.h"

#include <memory>
#include <string>
#include <vector>

namespace quarnell {

// Canvas: bytes 0x80-0xFF become plain ASCII (box drawing to - | + *, the rest
// a space) and the byte 0x02 ends a page like a form feed.
// Pcl: every byte passes unchanged; 0x02 is an ordinary byte.
enum class ReadMode { Canvas, Pcl };

// The stored lines of one page, at most MaxPageLines lines of at most
// MaxLineChars bytes each.
using PageLines = std::vector<std::string>;

inline constexpr int MaxPageLines = 480;
inline constexpr std::size_t MaxLineChars = 80;

// The canvas translation of one byte (bytes below 0x80 are returned as they are).
char canvasChar(unsigned char byte);

// Reads a print file page by page. A page ends at a form feed (and at 0x02 in
// canvas mode); a line ends at CR, or at a page end, which loses that line.
// Line feeds are ignored. The file is read in large chunks; the reader owns
// the open file for its lifetime.
class PageReader {
public:
    PageReader(const std::string& path, ReadMode mode);  // throws FileError
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    bool atEnd() const;
    // Replaces `page` with the next page's lines (reusing its storage).
    // Throws FileError when a read fails.
    void readPage(PageLines& page);

private:
    bool fill();
    int nextByte();  // -1 at the end of the file

    std::string path_;
    ReadMode mode_;
    std::unique_ptr<ByteSource> file_;
    std::vector<unsigned char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
};

struct Block {
    std::vector<int> lines;
};  // 0-based page line indexes, in order

// The blocks of non-blank lines of a page (a line is blank when every byte is
// 0x20 or lower). There is no limit on the number or length of blocks.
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
// largest; on a tie the earliest cut wins. With fewer blocks than groups every
// block is a group of its own; with no block the result is empty.
std::vector<Group> selectGroups(const std::vector<Block>& blocks, int groups);

}  // namespace quarnell
