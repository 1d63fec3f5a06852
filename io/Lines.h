#pragma once
// The program's line rules over bytes, shared by the file reader (LineReader)
// and the windows that split a text held in memory: a line ends at LF; every
// CR is dropped (a CR before LF and a lone CR alike); the byte 26 (Ctrl-Z)
// ends the text. A last line without LF counts when any byte of it was met.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

enum class LineEnd {
    LineFeed,  // an LF ended the line
    TextEnd,   // a Ctrl-Z ended the text
    More,      // the bytes ran out inside the line
};

struct LineScan {
    std::size_t length;  // bytes of the line scanned, CRs included, its ending not counted
    LineEnd end;
};

// Scans bytes up to the first LF or Ctrl-Z and appends them to line, every CR
// left out. A line that spans several buffers is scanned buffer by buffer.
LineScan scanLine(std::string_view bytes, std::string& line);

// The lines of a whole text, without their endings.
std::vector<std::string> splitLines(std::string_view bytes);

}  // namespace quarnell
