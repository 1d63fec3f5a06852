/*
 * Supplies the fixed-width names of the eight print modes and maps a mode index to its layout
 * letter and to its canvas or PCL half.
 */
#include "print/PrintModes.h"

namespace quarnell {

namespace {
std::string padded(const std::string& name) {
    std::string text = "     " + name;
    text.resize(29, ' ');
    return text;
}
}  // namespace

const std::array<std::string, 8> PrintModeNames = {
    padded("WIN Portrait 9pt"),  padded("WIN  *reserved*"),   padded("WIN Portrait 7pt"),
    padded("WIN Landscape 7pt"), padded("PCL Portrait 10pt"), padded("PCL  *reserved*"),
    padded("PCL Portrait 6pt"),  padded("PCL Landscape 6pt"),
};

char layoutCode(int printMode) {
    static constexpr char codes[4] = {'J', 'I', 'H', 'G'};
    // The second modulo lifts negative remainders: -1 gives 3, hence 'G'.
    return codes[((printMode % 4) + 4) % 4];
}

bool isPclMode(int printMode) {
    return printMode >= 4;
}

}  // namespace quarnell
