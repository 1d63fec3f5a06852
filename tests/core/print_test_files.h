#pragma once
// Temporary folders and files for the print engine's tests.
#include "tests/support/TempFolder.h"

#include <string>

namespace quarnell::test {

using quarnell::testing::TempFolder;

// n lines "<prefix><k>" each ended by CR LF, k counting from 1.
inline std::string numberedLines(int n, const std::string& prefix = "L") {
    std::string text;
    for (int k = 1; k <= n; ++k) text += prefix + std::to_string(k) + "\r\n";
    return text;
}

}  // namespace quarnell::test
