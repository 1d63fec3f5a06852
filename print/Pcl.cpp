#include "print/Pcl.h"

#include <charconv>

namespace quarnell::pcl {

namespace {
constexpr char kEsc = '\x1B';

std::string decimal(int value) {
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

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
    return std::string{kEsc} + "&a0" + decimal(y) + "v0" + decimal(x) + "H";
}

}  // namespace quarnell::pcl
