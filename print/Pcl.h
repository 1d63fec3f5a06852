#pragma once
// PCL 5 commands as the bytes sent to the printer. ESC is 0x1B. Numbers are
// written in plain decimal ASCII independent of the locale.
#include <string>

namespace quarnell::pcl {

std::string reset();                      // ESC E
std::string orientation(bool landscape);  // ESC&l0O / ESC&l1O
std::string duplex();                     // ESC&l1S, long-edge binding
std::string legalPaper();                 // ESC&l3A
// ESC(s0p<pitch>h<height>v0s2b0T with two decimals each, e.g. 16.67 and 8.50:
// fixed spacing, upright, demi bold, Line Printer typeface.
std::string primaryFont(double pitch, double height);
std::string pc8SymbolSet();  // ESC(10U
// ESC&a0<y>v0<x>H: absolute position in decipoints (1/720 inch), y and x >= 0.
std::string cursorPosition(int y, int x);
inline constexpr char FormFeed = '\x0C';

}  // namespace quarnell::pcl
