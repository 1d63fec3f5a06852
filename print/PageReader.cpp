#include "print/PageReader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quarnell {

namespace {

constexpr std::size_t kChunk = 1 << 18;
constexpr unsigned char kFormFeed = 0x0C;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kPageMark = 0x02;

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
    : path_(path), mode_(mode), file_(openFileSource(path)), buffer_(kChunk) {
    fill();
}

PageReader::~PageReader() = default;

// Keeps the invariant that pos_ < len_ unless the file is at its end.
bool PageReader::fill() {
    if (eof_) return false;
    len_ = file_->read(reinterpret_cast<char*>(buffer_.data()), buffer_.size());
    pos_ = 0;
    pageEndKnown_ = false;
    if (len_ == 0) {
        eof_ = true;
        return false;
    }
    return true;
}

bool PageReader::atEnd() const {
    return carry_.empty() && pos_ >= len_;
}

namespace {

// The first `byte` in [begin, end), or end.
const unsigned char* find(const unsigned char* begin, const unsigned char* end, unsigned char byte) {
    const void* found = std::memchr(begin, byte, static_cast<std::size_t>(end - begin));
    return found != nullptr ? static_cast<const unsigned char*>(found) : end;
}

// Appends the bytes [begin, end) of a line's text to `line`: line feeds are
// dropped, bytes beyond MaxLineChars too, and canvas mode translates.
void appendLineText(std::string& line, const unsigned char* begin, const unsigned char* end, ReadMode mode) {
    if (begin < end && *begin == kLineFeed) ++begin;  // the LF of a CR LF line end
    while (begin < end && line.size() < MaxLineChars) {
        const void* found = std::memchr(begin, kLineFeed, static_cast<std::size_t>(end - begin));
        const unsigned char* stop = found != nullptr ? static_cast<const unsigned char*>(found) : end;
        const std::size_t length =
            std::min(static_cast<std::size_t>(stop - begin), MaxLineChars - line.size());
        const std::size_t from = line.size();
        line.append(reinterpret_cast<const char*>(begin), length);
        if (mode == ReadMode::Canvas)
            for (std::size_t i = from; i < line.size(); ++i)
                line[i] = canvasChar(static_cast<unsigned char>(line[i]));
        begin = stop + (stop < end ? 1 : 0);
    }
}

}  // namespace

// The first page end at or after the read position in the buffer, or its
// end. Found once for every page end, not for every line.
const unsigned char* PageReader::pageEnd() {
    if (!pageEndKnown_ || pageEnd_ < pos_) {
        const unsigned char* begin = buffer_.data() + pos_;
        const unsigned char* end = buffer_.data() + len_;
        const unsigned char* stop = find(begin, end, kFormFeed);
        if (mode_ == ReadMode::Canvas) stop = find(begin, stop, kPageMark);
        pageEnd_ = static_cast<std::size_t>(stop - buffer_.data());
        pageEndKnown_ = true;
    }
    return buffer_.data() + pageEnd_;
}

// Reads one line into `line` (at least one byte must be left in the file).
PageReader::LineEnd PageReader::readLine(std::string& line) {
    line.clear();
    while (pos_ < len_) {
        const unsigned char* begin = buffer_.data() + pos_;
        const unsigned char* end = buffer_.data() + len_;
        const unsigned char* stop = find(begin, pageEnd(), kCarriageReturn);
        appendLineText(line, begin, stop, mode_);
        if (stop == end) {
            pos_ = len_;
            fill();
            continue;
        }
        const LineEnd ended = *stop == kCarriageReturn ? LineEnd::Line : LineEnd::Page;
        pos_ = static_cast<std::size_t>(stop - buffer_.data()) + 1;
        if (pos_ >= len_) fill();  // overwrites the buffer
        return ended;
    }
    return LineEnd::None;
}

namespace {

// Where a piece of the first maxLines lines of `lines` (which holds more)
// ends: the last point c <= maxLines that does not fall between two
// non-blank lines, else maxLines.
std::size_t pieceEnd(const PageLines& lines, std::size_t maxLines) {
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
    const bool begins = !continuing_;
    continuing_ = false;
    // Lines taken from spare_ and given back to it keep their storage.
    const auto newLine = [&] {
        if (spare_.empty()) return page.emplace_back();
        page.push_back(std::move(spare_.back()));
        spare_.pop_back();
        return page.back();
    };
    std::size_t stored = 0;
    for (std::string& line : carry_) {
        if (stored == page.size()) newLine();
        page[stored++].swap(line);
    }
    spare_.insert(spare_.end(), std::make_move_iterator(carry_.begin()),
                  std::make_move_iterator(carry_.end()));
    carry_.clear();
    // One line more than a piece holds tells where the piece ends.
    while (pos_ < len_ && stored <= maxLines) {
        if (stored == page.size()) newLine();
        if (readLine(page[stored]) == LineEnd::Page) break;
        ++stored;
    }
    if (stored > maxLines) {
        const std::size_t end = pieceEnd(page, maxLines);
        for (std::size_t i = end; i < stored; ++i) carry_.push_back(std::move(page[i]));
        stored = end;
        continuing_ = true;
    }
    while (page.size() > stored) {
        spare_.push_back(std::move(page.back()));
        page.pop_back();
    }
    return begins;
}

}  // namespace quarnell
