#include "find/TextMatch.h"

#include "platform/Platform.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quarnell {

namespace {

// The capital and small letter pairs of code page 437 outside ASCII.
constexpr std::array<std::pair<unsigned char, unsigned char>, 10> kAccentedPairs = {{
    {0x80, 0x87},  // Ç ç
    {0x9A, 0x81},  // Ü ü
    {0x90, 0x82},  // É é
    {0x8E, 0x84},  // Ä ä
    {0x8F, 0x86},  // Å å
    {0x92, 0x91},  // Æ æ
    {0x99, 0x94},  // Ö ö
    {0xA5, 0xA4},  // Ñ ñ
    {0xE4, 0xE5},  // Σ σ
    {0xE8, 0xED},  // Φ φ
}};

struct FoldTable {
    std::array<char, 256> fold{};
    std::array<bool, 256> accentedLetter{};
    constexpr FoldTable() {
        for (int i = 0; i < 256; ++i) fold[static_cast<std::size_t>(i)] = static_cast<char>(i);
        for (int c = 'A'; c <= 'Z'; ++c) fold[static_cast<std::size_t>(c)] = static_cast<char>(c + 32);
        for (const auto& [capital, small] : kAccentedPairs) {
            fold[capital] = static_cast<char>(small);
            accentedLetter[capital] = accentedLetter[small] = true;
        }
    }
};
constexpr FoldTable kTable;

unsigned char byte(char c) {
    return static_cast<unsigned char>(c);
}

}  // namespace

char foldCp437(char c) {
    return kTable.fold[byte(c)];
}

bool isWordByte(char c) {
    const unsigned char b = byte(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
    // The accented letters (Ç to Ü, á to Ñ) and ß.
    return (b >= 0x80 && b <= 0x9A) || (b >= 0xA0 && b <= 0xA5) || b == 0xE1;
}

void foldInto(const char* from, char* to, std::size_t size, bool accented) {
    if (accented) {
        for (std::size_t i = 0; i < size; ++i) to[i] = kTable.fold[byte(from[i])];
        return;
    }
    // ASCII capitals alone, eight bytes at a time: in each byte, bit 7 of
    // (low seven bits + 0x80 - 'A') is set from 'A' on, that of (low seven
    // bits + 0x80 - 'Z' - 1) from after 'Z'; a byte with its own bit 7 set is
    // no ASCII letter. The capitals get 0x20 added.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, from + i, 8);
        const std::uint64_t low = word & ~kHigh;
        const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;
        const std::uint64_t afterZ = low + (0x80 - 'Z' - 1) * kOnes;
        const std::uint64_t capital = fromA & ~afterZ & ~word & kHigh;
        word |= capital >> 2;
        std::memcpy(to + i, &word, 8);
    }
    for (; i < size; ++i) {
        const unsigned char b = byte(from[i]);
        to[i] = static_cast<char>(b + (static_cast<unsigned char>(b - 'A') < 26 ? 32 : 0));
    }
}

void foldInPlace(char* bytes, std::size_t size, bool accented) {
    foldInto(bytes, bytes, size, accented);
}

std::string foldedCp437(std::string_view text) {
    std::string folded(text);
    foldInPlace(folded.data(), folded.size(), true);
    return folded;
}

TextMatch::TextMatch(std::string_view needle) : folded_(foldedCp437(needle)) {
    for (const char c : needle) accented_ = accented_ || kTable.accentedLetter[byte(c)];
}

std::size_t TextMatch::findFolded(std::string_view folded, std::size_t from) const {
    return platform::findBytes(folded, folded_, from);
}

std::string TextMatch::fold(std::string_view bytes) const {
    std::string copy(bytes);
    foldInPlace(copy.data(), copy.size(), accented_);
    return copy;
}

std::size_t TextMatch::find(std::string_view bytes, std::size_t from) const {
    return findFolded(fold(bytes), from);
}

bool TextMatch::findWord(std::string_view bytes) const {
    const std::string copy = fold(bytes);
    for (std::size_t at = findFolded(copy); at != std::string_view::npos; at = findFolded(copy, at + 1)) {
        const std::size_t end = at + folded_.size();
        const bool before = at > 0 && isWordByte(copy[at - 1]);
        const bool after = end < copy.size() && isWordByte(copy[end]);
        if (!before && !after) return true;
    }
    return false;
}

std::vector<LineMatch> TextMatch::findInLines(const std::vector<std::string>& lines) const {
    std::vector<LineMatch> matches;
    if (folded_.empty()) return matches;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::string copy = fold(lines[line]);
        for (std::size_t at = findFolded(copy); at != std::string_view::npos;
             at = findFolded(copy, at + folded_.size()))
            matches.push_back({line, at, folded_.size()});
    }
    return matches;
}

}  // namespace quarnell
