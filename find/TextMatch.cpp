#include "find/TextMatch.h"

#include <array>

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

void foldInPlace(char* bytes, std::size_t size, bool accented) {
    if (accented) {
        for (std::size_t i = 0; i < size; ++i) bytes[i] = kTable.fold[byte(bytes[i])];
        return;
    }
    // ASCII capitals alone: a loop the compiler turns into vector instructions.
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = byte(bytes[i]);
        bytes[i] = static_cast<char>(b + (static_cast<unsigned char>(b - 'A') < 26 ? 32 : 0));
    }
}

TextMatch::TextMatch(std::string_view needle) : folded_(needle) {
    for (const char c : folded_) accented_ = accented_ || kTable.accentedLetter[byte(c)];
    foldInPlace(folded_.data(), folded_.size(), true);
}

std::size_t TextMatch::findFolded(std::string_view folded, std::size_t from) const {
    if (folded_.empty()) return std::string_view::npos;
    return folded.find(folded_, from);
}

std::size_t TextMatch::find(std::string_view bytes, std::size_t from) const {
    std::string copy(bytes);
    foldInPlace(copy.data(), copy.size(), accented_);
    return findFolded(copy, from);
}

bool TextMatch::findWord(std::string_view bytes) const {
    std::string copy(bytes);
    foldInPlace(copy.data(), copy.size(), accented_);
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
    std::string copy;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        copy = lines[line];
        foldInPlace(copy.data(), copy.size(), accented_);
        for (std::size_t at = findFolded(copy); at != std::string_view::npos;
             at = findFolded(copy, at + folded_.size()))
            matches.push_back({line, at, folded_.size()});
    }
    return matches;
}

}  // namespace quarnell
