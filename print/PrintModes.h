#pragma once
// The eight print modes: 0-3 print through the printer canvas ("WIN"), 4-7
// as raw PCL. The layout code handed to the renderer is the index modulo 4.
#include <array>
#include <string>

namespace quarnell {

inline constexpr int PrintModeCount = 8;

// Five spaces, the mode's name, spaces up to exactly 29 characters.
extern const std::array<std::string, 8> PrintModeNames;

char layoutCode(int printMode);  // 'J', 'I', 'H', 'G' for index mod 4
bool isPclMode(int printMode);   // index 4-7

}  // namespace quarnell
