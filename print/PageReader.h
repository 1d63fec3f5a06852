#pragma once
// The common front end of both page renderers: reads a print file one page at
// a time (print/PageGroups.h then cuts a page into blocks and groups).
#include "io/ByteStream.h"
#include "io/Worker.h"
#include "print/PageGroups.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

// Canvas: bytes 0x80-0xFF become plain ASCII (box drawing to - | + *, the rest
// a space) and the byte 0x02 ends a page like a form feed.
// Pcl: every byte passes unchanged; 0x02 is an ordinary byte.
enum class ReadMode { Canvas, Pcl };

inline constexpr std::size_t MaxLineChars = 80;
// No limit on the lines of a page: readPage returns whole pages.
inline constexpr std::size_t WholePages = static_cast<std::size_t>(-1);

// The canvas translation of one byte (bytes below 0x80 are returned as they are).
char canvasChar(unsigned char byte);

// Reads a print file page by page. A page ends at a form feed (and at 0x02 in
// canvas mode); a line ends at CR, or at a page end, which loses that line.
// Line feeds are ignored. No line is ever dropped. The file is read in large
// chunks into the reader's own buffer, which always holds the whole page being
// read (it grows for a page larger than itself); the lines handed out are
// views into that buffer, cleaned in place. The next chunk is read ahead on a
// thread of the reader's own while the pages of the one before are read.
// The reader owns the open file for its lifetime.
class PageReader {
public:
    PageReader(const std::string& path, ReadMode mode);  // throws FileError
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    bool atEnd() const;
    // Replaces `page` with the next page's lines: views that stay valid
    // until the next call or the reader's end. A page of more than maxLines
    // lines comes as consecutive pieces of at most maxLines lines, one a
    // call: a piece ends at the last point within its maxLines lines that is
    // not inside a block (so its trailing blank lines stay with it), or after
    // maxLines lines when one block runs through all of them; the rest of
    // the page follows as the next piece. Returns true when `page` begins a
    // page of the file, false when it continues one. Throws FileError when a
    // read fails.
    bool readPage(PageLines& page, std::size_t maxLines = WholePages);

private:
    void readAhead();
    void readMore();
    void loadPage();

    ReadMode mode_;
    std::unique_ptr<ByteSource> file_;
    std::vector<char> buffer_;
    std::vector<char> ahead_;     // the chunk being read ahead, behind room for a page's start
    std::size_t aheadBytes_ = 0;  // how many it holds once read
    std::size_t pos_ = 0;         // the first byte not yet read into a page
    std::size_t len_ = 0;         // the bytes in the buffer
    bool eof_ = false;
    PageLines lines_;       // every line of the page being read
    std::size_t next_ = 0;  // the first of lines_ not yet handed out
    Worker reader_;         // last: stopped before the buffers and the file go
};

}  // namespace quarnell
