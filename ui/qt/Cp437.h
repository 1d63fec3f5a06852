#pragma once
// Code page 437 text in Qt widgets. The report texts are 8-bit code page 437;
// the viewer and the editor show each byte through the code page's glyph table
// and save the shown text back byte for byte. Bytes below 0x80 are ASCII and
// map to themselves; bytes 0x80 to 0xFF map to their code page 437 glyphs.
#include <QString>

#include <string>
#include <string_view>

namespace quarnell {

QString fromCp437(std::string_view bytes);
// The inverse of fromCp437. A character outside code page 437 (typed by the
// user or pasted in) becomes "?".
std::string toCp437(const QString& text);

}  // namespace quarnell
