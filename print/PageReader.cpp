#include "print/PageReader.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quarnell {

namespace {

constexpr std::size_t kChunk = 1 << 16;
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

enum class LineEnd { None, Line, Page };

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
    if (len_ == 0) {
        eof_ = true;
        return false;
    }
    return true;
}

bool PageReader::atEnd() const {
    return pos_ >= len_;
}

int PageReader::nextByte() {
    if (pos_ >= len_) return -1;
    const unsigned char b = buffer_[pos_++];
    if (pos_ >= len_) fill();
    return b;
}

void PageReader::readPage(PageLines& page) {
    std::size_t stored = 0;
    std::string dropped;  // lines beyond the page limit are read into this
    for (;;) {
        if (atEnd()) break;
        std::string* line = &dropped;
        if (stored < static_cast<std::size_t>(MaxPageLines)) {
            if (stored == page.size()) page.emplace_back();
            line = &page[stored];
        }
        line->clear();
        LineEnd end = LineEnd::None;
        while (!atEnd()) {
            const auto b = static_cast<unsigned char>(nextByte());
            if (b == kFormFeed || (b == kPageMark && mode_ == ReadMode::Canvas)) {
                end = LineEnd::Page;
                break;
            }
            if (b == kCarriageReturn) {
                end = LineEnd::Line;
                break;
            }
            if (b == kLineFeed || line->size() >= MaxLineChars) continue;
            line->push_back(mode_ == ReadMode::Canvas ? canvasChar(b) : static_cast<char>(b));
        }
        if (end == LineEnd::Page) break;
        if (line != &dropped) ++stored;
    }
    page.resize(stored);
}

namespace {
bool isBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}
}  // namespace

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

// Exhaustive search over the cut positions, in increasing order of the last
// block of the first run, then the second, then the third. `prefix[i]` is the
// total length of blocks 0..i-1.
struct CutSearch {
    const std::vector<int>& prefix;
    int blocks;
    int groups;
    std::array<int, 4> cut{};  // last block of each run
    std::array<int, 4> best{};
    std::int64_t bestProduct = -1;

    int height(int first, int last) const {
        return prefix[static_cast<std::size_t>(last + 1)] - prefix[static_cast<std::size_t>(first)] +
               (last - first);
    }

    void run(int k, int first, std::int64_t product) {
        if (k == groups - 1) {
            cut[static_cast<std::size_t>(k)] = blocks - 1;
            const std::int64_t total = product * height(first, blocks - 1);
            if (total > bestProduct) {
                bestProduct = total;
                best = cut;
            }
            return;
        }
        const int lastPossible = blocks - (groups - k);
        for (int last = first; last <= lastPossible; ++last) {
            cut[static_cast<std::size_t>(k)] = last;
            run(k + 1, last + 1, product * height(first, last));
        }
    }
};

}  // namespace

std::vector<Group> selectGroups(const std::vector<Block>& blocks, int groups) {
    const int n = static_cast<int>(blocks.size());
    std::vector<Group> result;
    if (n == 0 || groups < 1) return result;
    const int g = std::min({groups, n, 4});
    std::vector<int> prefix(blocks.size() + 1, 0);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        prefix[i + 1] = prefix[i] + static_cast<int>(blocks[i].lines.size());
    CutSearch search{prefix, n, g};
    search.run(0, 0, 1);
    int first = 0;
    for (int k = 0; k < g; ++k) {
        const int last = search.best[static_cast<std::size_t>(k)];
        result.push_back({first, last, search.height(first, last)});
        first = last + 1;
    }
    return result;
}

}  // namespace quarnell
