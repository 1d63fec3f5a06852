#pragma once
// Marker lines and report tags of the day text. A tagged marker line begins a
// report; the tag names the report and its file in the base folder, and the
// report's untouched copy lives in the twin file named by twinName().
#include <optional>
#include <string>
#include <string_view>

namespace quarnell {

// A line holding a form feed (12) or the byte 2 anywhere.
bool isMarkerLine(std::string_view line);

// The characters after the first "@" of a line up to the first byte <= 32 (or
// the line's end); nullopt when the line has none.
std::optional<std::string> rawTag(std::string_view line);

// True when a tag can safely name a report file in the base folder: not empty,
// at most MaxTagLength bytes, no "/", "\\" or "~", not made only of dots, not
// ending in ".part" (the suffix of files being written), and not one of the
// program's own file or folder names ("Quarnell.TXT", "SimoDump.LST",
// "Data", ... in any letter case).
bool usableTag(std::string_view tag);

// The tag of a marker line, when it has one and it is usable; nullopt for any
// other line (the line then stays in the current report).
std::optional<std::string> reportTag(std::string_view line);

// The twin file name of a tag: "~" inserted as the new character 3
// ("ABCDEF" -> "AB~CDEF"). Since usable tags hold no "~", every tag has its own
// twin and no twin can be another report's file.
std::string twinName(const std::string& tag);

// Longest usable tag: its twin plus ".part" still fits a 255-byte file name.
constexpr std::size_t MaxTagLength = 249;

}  // namespace quarnell
