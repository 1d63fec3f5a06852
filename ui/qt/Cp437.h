#pragma once
// Code page 437 text in Qt widgets. The report texts are 8-bit code page 437;
// the viewer and the editor show each byte through the code page's glyph table
// and save the shown text back byte for byte. Every byte maps to one character:
// its code page 437 glyph (the faces, arrows and card suits of 0x01 to 0x1F,
// the house of 0x7F, the accents and box drawing of 0x80 to 0xFF), ASCII to
// itself, and the bytes that lay text out (0x00, tab, LF, form feed, CR) to
// themselves.
#include <QString>

#include <string>
#include <string_view>

namespace quarnell {

QString fromCp437(std::string_view bytes);
// The inverse of fromCp437. A control character typed or pasted in stays its
// own byte; any other character that fromCp437 never gives becomes "?".
std::string toCp437(const QString& text);
// The characters of text that code page 437 lacks (those toCp437 makes "?"),
// each once, in the order met; empty when every character has its byte.
QString notInCp437(const QString& text);

}  // namespace quarnell
