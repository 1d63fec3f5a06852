#pragma once
// Odds table lines for the tests of scratching: a header line and entry lines
// of 80 characters as the scratch editor reads them (the two odds fields at
// characters 70-73 and 75-78).
#include <string>

namespace quarnell::testing {

// " 3 Name ..." then the first and the second odds field, a blank and a bar.
inline std::string oddsEntry(int number, const std::string& name, const std::string& first,
                             const std::string& second) {
    std::string line = (number < 10 ? " " : "") + std::to_string(number) + " " + name;
    line.resize(69, ' ');
    return line + first + " " + second + " \xB3";
}

inline std::string oddsHeader() {
    return std::string(69, '\xC4') + "\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xBF";
}

}  // namespace quarnell::testing
