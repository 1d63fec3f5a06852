#include "print/PclRenderer.h"

#include "io/TextFile.h"
#include "io/Worker.h"
#include "print/LineStep.h"
#include "print/PageGroups.h"
#include "print/PageReader.h"
#include "print/Pcl.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace quarnell {

namespace {

struct PclLayout {
    bool landscape = false;
    double pitch = 0;
    double height = 0;
    int leftX = 0;  // portrait
    int linesLetter = 0;
    int linesLegal = 0;
};

// The reserved layout 'I' prints exactly like 'J'.
bool layoutFor(char code, PclLayout& layout) {
    switch (code) {
        case 'H': layout = {false, 16.67, 8.5, 1080, 120, 156}; return true;
        case 'I':
        case 'J': layout = {false, 12.0, 10.0, 540, 90, 117}; return true;
        case 'G': layout = {true, 16.67, 8.5, 0, 90, 90}; return true;
        default: return false;
    }
}

constexpr int kTopY = 90;
constexpr std::size_t kWriteSize = 1 << 20;
constexpr int kPortraitTextHeight = 7200;
constexpr int kLandscapeTextHeight = 5400;

// The line step of a group `height` lines high, decipoints, before the
// limit of MaxLineAdvance: the group spread over the text height, on legal
// portrait paper stretched by 1.3 (over 9360 decipoints instead of 7200).
int lineStep(const PclLayout& layout, bool legal, int height) {
    if (layout.landscape) return divideRoundEven(kLandscapeTextHeight, height);
    const int step = divideRoundEven(kPortraitTextHeight, height);
    return legal ? divideRoundEven(13LL * step, 10) : step;
}

// The stream of a job as it is made: filled through a pointer into one of
// two buffers and written in pieces of about kWriteSize bytes on the
// writer's thread, the other buffer taking the next piece meanwhile. A
// write that fails ends the writing; its FileError comes out of the next
// piece's hand-over or close().
class PclStream {
public:
    explicit PclStream(const std::string& path) : output_(path) {
        for (Buffer& buffer : buffers_) {
            buffer.size = kWriteSize + kWriteSize / 8;
            buffer.bytes.reset(new char[buffer.size]);
        }
    }

    // Where the next bytes go, with room for at least `size` of them; end()
    // with the pointer past the last one written.
    char* room(std::size_t size) {
        if (used_ + size > filling().size) {
            flush();
            Buffer& buffer = filling();
            if (size > buffer.size) {
                buffer.size = size;
                buffer.bytes.reset(new char[size]);
            }
        }
        return filling().bytes.get() + used_;
    }
    void end(const char* last) {
        used_ = static_cast<std::size_t>(last - filling().bytes.get());
        if (used_ >= kWriteSize) flush();
    }
    void append(std::string_view text) {
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        end(at + text.size());
    }
    void close() {
        flush();
        writer_.finish();
        output_.close();
    }

private:
    struct Buffer {
        std::unique_ptr<char[]> bytes;  // not cleared: only what is written in it is read
        std::size_t size = 0;
    };
    Buffer& filling() { return buffers_[current_]; }
    // Hands the filled part over and goes on in the other buffer, which the
    // writer has left once start() returns.
    void flush() {
        if (used_ == 0) return;
        const std::string_view piece{filling().bytes.get(), used_};
        writer_.start([this, piece] { output_.writeRaw(piece); });
        current_ = 1 - current_;
        used_ = 0;
    }

    LineWriter output_;
    std::array<Buffer, 2> buffers_;
    std::size_t current_ = 0;
    std::size_t used_ = 0;
    Worker writer_;  // last: stopped before the buffers and the file go
};

// One cursor position command, in a slot of fixed size so that it is copied
// in one move: 21 bytes at most, for any y >= 0 and the layouts' x of at
// most four digits.
struct CursorText {
    char bytes[24];
    unsigned char size;
};

// The cursor positions of the lines of a group in one column: row k at
// y = 90 + k * advance. Each column and advance has its rows made once for a
// job and shared by every group that uses them.
class CursorRows {
public:
    explicit CursorRows(std::vector<int> columns) : columns_(std::move(columns)), rows_(columns_.size()) {}

    // At least `count` rows of column `column` with the given advance.
    const CursorText* rows(std::size_t column, int advance, int count) {
        std::vector<CursorText>& made = rows_[column][static_cast<std::size_t>(advance)];
        for (int k = static_cast<int>(made.size()); k < count; ++k) {
            const std::string text = pcl::cursorPosition(kTopY + k * advance, columns_[column]);
            CursorText row{};
            std::memcpy(row.bytes, text.data(), std::min(text.size(), sizeof row.bytes));
            row.size = static_cast<unsigned char>(std::min(text.size(), sizeof row.bytes));
            made.push_back(row);
        }
        return made.data();
    }

private:
    std::vector<int> columns_;  // x of each column, decipoints
    std::vector<std::array<std::vector<CursorText>, MaxLineAdvance + 1>> rows_;
};

// Copies `size` bytes, N <= size <= 2N, as two moves of N bytes, the
// second ending where the text ends (no byte outside the text is touched).
template <std::size_t N>
void copyAsTwo(char* to, const char* from, std::size_t size) {
    std::memcpy(to, from, N);
    std::memcpy(to + size - N, from + size - N, N);
}

// Copies a line's text with moves of fixed sizes, which the short lines of
// a page take faster than a call; returns the end of the copy.
char* copyText(char* to, const char* from, std::size_t size) {
    if (size > 128)
        std::memcpy(to, from, size);
    else if (size >= 64)
        copyAsTwo<64>(to, from, size);
    else if (size >= 32)
        copyAsTwo<32>(to, from, size);
    else if (size >= 16)
        copyAsTwo<16>(to, from, size);
    else if (size >= 8)
        copyAsTwo<8>(to, from, size);
    else if (size >= 4)
        copyAsTwo<4>(to, from, size);
    else
        for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
    return to + size;
}

// The most bytes one line of a group takes in the stream (the page reader's
// lines hold at most MaxLineChars bytes).
constexpr std::size_t kLineRoom = sizeof(CursorText::bytes) + MaxLineChars;

// What every page of a job shares: its layout, the commands that open and
// close each page and the cursor positions.
class PclPages {
public:
    PclPages(const PclLayout& layout, bool legal, bool duplex, PclStream& stream)
        : layout_(layout), legal_(legal), stream_(stream), cursor_(columnsOf(layout, legal)) {
        head_ = pcl::reset() + pcl::orientation(layout.landscape);
        if (duplex && !layout.landscape) head_ += pcl::duplex();
        if (legal) head_ += pcl::legalPaper();
        head_ += pcl::primaryFont(layout.pitch, layout.height) + pcl::pc8SymbolSet();
        tail_ = pcl::reset();
    }

    // One laid-out page: in portrait a sheet a group, in landscape two
    // groups side by side on a sheet.
    void page(const PageLines& page, const PageGroups& grouped) {
        stream_.append(head_);
        const std::vector<Group>& groups = grouped.groups;
        for (std::size_t k = 0; k < groups.size(); ++k) {
            const bool right = layout_.landscape && k % 2 == 1;
            const bool sheetEnds = !layout_.landscape || right || k + 1 == groups.size();
            group(page, grouped.blocks, groups[k], right ? 1 : 0, sheetEnds);
        }
        stream_.append(tail_);
    }

private:
    static std::vector<int> columnsOf(const PclLayout& layout, bool legal) {
        if (!layout.landscape) return {layout.leftX};
        return legal ? std::vector<int>{720, 5670} : std::vector<int>{180, 4050};
    }

    // The lines of one group from the top of its column down, the blank
    // line between neighbouring blocks a cursor position alone; then the
    // sheet's form feed when it ends the sheet.
    void group(const PageLines& page, const std::vector<Block>& blocks, const Group& g, std::size_t column,
               bool sheetEnds) {
        const int advance = std::min(lineStep(layout_, legal_, g.height), MaxLineAdvance);
        const CursorText* row = cursor_.rows(column, advance, g.height);
        char* at = stream_.room(static_cast<std::size_t>(g.height) * kLineRoom + 1);
        for (int b = g.firstBlock; b <= g.lastBlock; ++b) {
            if (b != g.firstBlock) {
                std::memcpy(at, row->bytes, sizeof row->bytes);
                at += row++->size;
            }
            for (int index : blocks[static_cast<std::size_t>(b)].lines) {
                std::memcpy(at, row->bytes, sizeof row->bytes);
                at += row++->size;
                const std::string_view line = page[static_cast<std::size_t>(index)];
                at = copyText(at, line.data(), line.size());
            }
        }
        if (sheetEnds) *at++ = pcl::FormFeed;
        stream_.end(at);
    }

    const PclLayout& layout_;
    const bool legal_;
    PclStream& stream_;
    CursorRows cursor_;
    std::string head_;
    std::string tail_;
};

}  // namespace

void renderPclJob(const std::string& prnPath, const std::string& pclPath, char layoutCode, bool legal,
                  bool duplex) {
    PclLayout layout;
    if (!layoutFor(layoutCode, layout)) return;
    const int linesPerGroup = legal ? layout.linesLegal : layout.linesLetter;
    const GroupRule rule{linesPerGroup, readableHeight(linesPerGroup, [&](int height) {
                             return lineStep(layout, legal, height);
                         })};

    PageReader reader(prnPath, ReadMode::Pcl);
    PclStream stream(pclPath);
    PclPages pages(layout, legal, duplex, stream);
    // A page of more than four groups' worth of lines is printed as pieces
    // of at most that many, each laid out as a page of its own.
    const std::size_t pieceLines = 4 * static_cast<std::size_t>(linesPerGroup);
    PageLines page;
    while (!reader.atEnd()) {
        reader.readPage(page, pieceLines);
        // An all-blank page prints nothing.
        for (const PageGroups& grouped : groupPage(page, rule)) pages.page(page, grouped);
    }
    stream.close();
}

}  // namespace quarnell
