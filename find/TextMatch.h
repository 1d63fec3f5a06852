#pragma once
// Finding a typed text in report bytes as the viewer shows them: every byte
// is one code page 437 glyph, and letter case is ignored through the code
// page's own pairs of capital and small letters (A-Z, and among the accented
// and Greek glyphs Ç/ç, Ü/ü, É/é, Ä/ä, Å/å, Æ/æ, Ö/ö, Ñ/ñ, Σ/σ, Φ/φ). A text
// is matched byte for byte after both sides are folded to small letters.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

// The small letter of a code page 437 capital; any other byte itself.
char foldCp437(char c);
// True for the letters and digits of code page 437 (what a word is made of).
bool isWordByte(char c);

// Folds bytes in place. ASCII capitals are always folded; the accented and
// Greek capitals only when `accented` (a needle without such letters cannot
// tell them apart, so a search may skip them).
void foldInPlace(char* bytes, std::size_t size, bool accented);
// A folded copy of text, accented capitals included.
std::string foldedCp437(std::string_view text);
// The same, from `from` into `to` (size bytes each; they may be the same).
void foldInto(const char* from, char* to, std::size_t size, bool accented);

// One place where a needle was found in one line: 0-based byte column and
// length (the needle's length).
struct LineMatch {
    std::size_t line = 0;  // 0-based line of the text searched
    std::size_t column = 0;
    std::size_t length = 0;
};

class TextMatch {
public:
    // The needle is matched as typed, spaces included; an empty one matches nothing.
    explicit TextMatch(std::string_view needle);

    bool empty() const { return folded_.empty(); }
    std::size_t size() const { return folded_.size(); }
    const std::string& folded() const { return folded_; }
    // True when the needle holds a capital or small letter outside ASCII: the
    // text searched must then be folded in full.
    bool accented() const { return accented_; }

    // The first match at or after `from` in text that is already folded
    // (foldInPlace with accented()); npos when none.
    std::size_t findFolded(std::string_view folded, std::size_t from = 0) const;
    // The same over unfolded bytes (folds a copy).
    std::size_t find(std::string_view bytes, std::size_t from = 0) const;
    // True when the needle occurs in bytes with no word byte right before or
    // after it ("Gold" in "Fool's Gold", not in "Golden").
    bool findWord(std::string_view bytes) const;

    // Every match in every line, in order (matches may not overlap).
    std::vector<LineMatch> findInLines(const std::vector<std::string>& lines) const;

private:
    std::string fold(std::string_view bytes) const;  // as the text searched must be

    std::string folded_;
    bool accented_ = false;
};

}  // namespace quarnell
