#include "print/PageReader.h"

#include "io/FileError.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

PageReader::PageReader(const std::string& path, ReadMode mode) : path_(path), mode_(mode), buffer_(kChunk) {
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) throwFileError("Cannot open", path);
    try {
        fill();
    } catch (...) {
        std::fclose(file_);
        throw;
    }
}

PageReader::~PageReader() {
    if (file_ != nullptr) std::fclose(file_);
}

// Keeps the invariant that pos_ < len_ unless the file is at its end.
bool PageReader::fill() {
    if (eof_) return false;
    len_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    pos_ = 0;
    pageEndKnown_ = false;
    if (len_ == 0) {
        if (std::ferror(file_)) throwFileError("Cannot read", path_);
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

bool isBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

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
    std::vector<int> points = {0};
    if (g > 1) {
        const std::array<int, 3> inner = bestCuts(cuts, n, g);
        points.insert(points.end(), inner.begin(), inner.begin() + (g - 1));
    }
    points.push_back(n);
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

PageGroups groupPage(const PageLines& page, int linesPerGroup) {
    PageGroups result;
    result.blocks = findBlocks(page);
    if (result.blocks.empty()) return result;
    const int g = groupCount(static_cast<int>(page.size()), linesPerGroup);
    cutBlocksForGroups(result.blocks, g);
    result.groups = selectGroups(result.blocks, g);
    return result;
}

}  // namespace quarnell
