#include "print/Pcl.h"

#include <charconv>

namespace quarnell::pcl {

namespace {
constexpr char kEsc = '\x1B';

std::string twoDecimals(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, result.ptr);
}
}  // namespace

std::string reset() {
    return {kEsc, 'E'};
}

std::string orientation(bool landscape) {
    return std::string{kEsc} + (landscape ? "&l1O" : "&l0O");
}

std::string duplex() {
    return std::string{kEsc} + "&l1S";
}

std::string legalPaper() {
    return std::string{kEsc} + "&l3A";
}

std::string primaryFont(double pitch, double height) {
    return std::string{kEsc} + "(s0p" + twoDecimals(pitch) + "h" + twoDecimals(height) + "v0s2b0T";
}

std::string pc8SymbolSet() {
    return std::string{kEsc} + "(10U";
}

std::string cursorPosition(int y, int x) {
    // An int takes at most 11 characters: each number's limit leaves room for
    // what follows it, so no write can pass the end even if one did not fit.
    char text[32] = {kEsc, '&', 'a', '0'};
    char* const last = text + sizeof text;
    char* end = std::to_chars(text + 4, last - 16, y).ptr;
    *end++ = 'v';
    *end++ = '0';
    end = std::to_chars(end, last - 1, x).ptr;
    *end++ = 'H';
    return std::string(text, end);
}

}  // namespace quarnell::pcl
