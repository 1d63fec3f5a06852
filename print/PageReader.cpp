#include "print/PageReader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quarnell {

namespace {

constexpr std::size_t kChunk = 1 << 20;
// The room before a chunk read ahead for the start of a page the chunk
// before left unfinished, so that the page lies in one piece; a page whose
// start is longer is joined by a copy.
constexpr std::size_t kPageStartRoom = 1 << 16;
constexpr char kFormFeed = 0x0C;
constexpr char kCarriageReturn = 0x0D;
constexpr char kLineFeed = 0x0A;
constexpr char kPageMark = 0x02;

// The canvas translation of 0x80-0xFF, indexed by byte - 0x80.
constexpr std::array<char, 128> makeCanvasTable() {
    struct Range {
        int first, last;
        char to;
    };
    constexpr Range ranges[] = {
        {0x80, 0xAD, ' '}, {0xAE, 0xAE, '<'}, {0xAF, 0xAF, '>'}, {0xB0, 0xB0, '_'}, {0xB1, 0xB1, '*'},
        {0xB2, 0xB2, '#'}, {0xB3, 0xB6, '|'}, {0xB7, 0xB8, '+'}, {0xB9, 0xBA, '|'}, {0xBB, 0xC2, '+'},
        {0xC3, 0xC3, '|'}, {0xC4, 0xC4, '-'}, {0xC5, 0xC5, '+'}, {0xC6, 0xC7, '|'}, {0xC8, 0xCB, '+'},
        {0xCC, 0xCC, '|'}, {0xCD, 0xCD, '-'}, {0xCE, 0xDA, '+'}, {0xDB, 0xDF, '*'}, {0xE0, 0xFF, ' '},
    };
    std::array<char, 128> table{};
    for (const Range& r : ranges)
        for (int b = r.first; b <= r.last; ++b) table[static_cast<std::size_t>(b - 0x80)] = r.to;
    return table;
}

constexpr std::array<char, 128> kCanvasTable = makeCanvasTable();

}  // namespace

char canvasChar(unsigned char byte) {
    return byte >= 0x80 ? kCanvasTable[byte - 0x80u] : static_cast<char>(byte);
}

PageReader::PageReader(const std::string& path, ReadMode mode)
    : mode_(mode),
      file_(openFileSource(path)),
      buffer_(kPageStartRoom + kChunk),
      ahead_(kPageStartRoom + kChunk) {
    len_ = file_->read(buffer_.data(), buffer_.size());
    if (len_ == 0)
        eof_ = true;
    else
        readAhead();
}

PageReader::~PageReader() = default;

// Reads the next chunk of the file behind the room for a page's start of
// ahead_, on the reader's thread.
void PageReader::readAhead() {
    reader_.start([this] { aheadBytes_ = file_->read(ahead_.data() + kPageStartRoom, kChunk); });
}

// Puts the chunk read ahead behind the bytes not yet read into a page (the
// lines handed out before go) and starts reading the next one; sets eof_ at
// the end of the file.
void PageReader::readMore() {
    reader_.finish();
    const std::size_t n = aheadBytes_;
    if (n == 0) {
        eof_ = true;
        return;
    }
    const std::size_t left = len_ - pos_;
    if (left <= kPageStartRoom) {
        std::memcpy(ahead_.data() + kPageStartRoom - left, buffer_.data() + pos_, left);
        buffer_.swap(ahead_);
        pos_ = kPageStartRoom - left;
        len_ = kPageStartRoom + n;
    } else {  // a long page: the chunk joins its start in a buffer made larger
        std::memmove(buffer_.data(), buffer_.data() + pos_, left);
        if (left + n > buffer_.size()) buffer_.resize(std::max(2 * buffer_.size(), left + n));
        std::memcpy(buffer_.data() + left, ahead_.data() + kPageStartRoom, n);
        pos_ = 0;
        len_ = left + n;
    }
    readAhead();
}

// Keeps the invariant that pos_ < len_ unless the file is at its end.
bool PageReader::atEnd() const {
    return next_ >= lines_.size() && pos_ >= len_;
}

namespace {

// The first byte in [begin, end) that is `byte`, or end.
char* find(char* begin, char* end, char byte) {
    void* found = std::memchr(begin, byte, static_cast<std::size_t>(end - begin));
    return found != nullptr ? static_cast<char*>(found) : end;
}

// The text of a line held in [begin, end): line feeds dropped (in place),
// then its first MaxLineChars bytes, translated in place in canvas mode.
std::string_view lineText(char* begin, char* end, ReadMode mode) {
    if (begin < end && *begin == kLineFeed) ++begin;  // the LF of a CR LF line end
    char* stop = find(begin, end, kLineFeed);
    for (char* from = stop; from < end; ++from)
        if (*from != kLineFeed) *stop++ = *from;
    const std::size_t length = std::min(static_cast<std::size_t>(stop - begin), MaxLineChars);
    if (mode == ReadMode::Canvas)
        for (char* c = begin; c < begin + length; ++c) *c = canvasChar(static_cast<unsigned char>(*c));
    return {begin, length};
}

}  // namespace

// Brings the next page whole into the buffer and cuts it into lines_.
void PageReader::loadPage() {
    lines_.clear();
    next_ = 0;
    // The page end, found in the bytes read so far or in more of the file.
    // One byte after it must be read too, or the end of the file seen, to
    // keep the invariant of atEnd.
    std::size_t scanned = 0;  // bytes from pos_ on that hold no page end
    std::size_t stop = 0;     // the page end's offset from pos_, or the bytes left
    for (;;) {
        char* const begin = buffer_.data() + pos_;
        char* const end = buffer_.data() + len_;
        char* found = find(begin + scanned, end, kFormFeed);
        if (mode_ == ReadMode::Canvas) found = find(begin + scanned, found, kPageMark);
        stop = static_cast<std::size_t>(found - begin);
        scanned = stop;
        if (eof_ || found + 1 < end) break;
        readMore();
    }
    char* line = buffer_.data() + pos_;
    char* const pageEnd = line + stop;
    const bool ended = pos_ + stop < len_;  // by a page end rather than the end of the file
    for (;;) {
        char* const cr = find(line, pageEnd, kCarriageReturn);
        if (cr == pageEnd) {
            // Text after the last CR is a line only at the end of the file.
            if (!ended && line < pageEnd) lines_.push_back(lineText(line, pageEnd, mode_));
            break;
        }
        lines_.push_back(lineText(line, cr, mode_));
        line = cr + 1;
    }
    pos_ += stop + (ended ? 1 : 0);
}

namespace {

// Where a piece of the first maxLines lines of `lines` (which holds more)
// ends: the last point c <= maxLines that does not fall between two
// non-blank lines, else maxLines.
std::size_t pieceEnd(const std::string_view* lines, std::size_t maxLines) {
    bool after = isBlank(lines[maxLines]);
    for (std::size_t c = maxLines; c > 0; --c) {
        const bool before = isBlank(lines[c - 1]);
        if (before || after) return c;
        after = before;
    }
    return maxLines;
}

}  // namespace

bool PageReader::readPage(PageLines& page, std::size_t maxLines) {
    const bool begins = next_ >= lines_.size();
    if (begins) loadPage();
    const std::size_t left = lines_.size() - next_;
    const std::size_t take = left > maxLines ? pieceEnd(lines_.data() + next_, maxLines) : left;
    if (take == lines_.size()) {  // the whole page: its lines change places with the old ones
        page.swap(lines_);
        lines_.clear();
        next_ = 0;
        return begins;
    }
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(next_);
    page.assign(first, first + static_cast<std::ptrdiff_t>(take));
    next_ += take;
    return begins;
}

}  // namespace quarnell
