#pragma once
// The text map of a PDF that Qt's writer makes, mended so that spaces copy out
// as spaces.
//
// The writer maps each glyph of a font back to the lowest character the font
// draws with it (its ToUnicode map). Qt draws a tab with the space glyph, so
// the space glyph maps back to U+0009 and text copied from the PDF has tabs
// where the sheet has spaces. The sheets never draw a tab (a tab moves the
// cursor), so this filter maps the character U+0009 of every single glyph in
// those maps to U+0020 as the bytes pass through. The maps are written
// uncompressed and each change keeps its length: every offset of the file
// stays as the writer wrote it.
#include <functional>
#include <string>
#include <string_view>

namespace quarnell {

class PdfTextMapFilter {
public:
    explicit PdfTextMapFilter(std::function<void(std::string_view)> out);
    // Passes bytes on, holding back only what may be part of a map.
    void write(std::string_view bytes);
    // Passes on what is held back; call it once, after the last write.
    void finish();

private:
    void pass(bool last);
    std::function<void(std::string_view)> out_;
    std::string held_;
    bool inMap_ = false;  // held_ begins inside a list of ranges
};

// Maps the space glyph back to a space in the ranges of a map (the text
// between "beginbfrange" and "endbfrange"); the length stays.
void mapTabsToSpaces(std::string& ranges);

}  // namespace quarnell
