#pragma once
// A report of `pages` pages of six lines each, "PAGE k LINE j", form feeds
// between: every sheet of a WIN job is known by its text.
#include <string>

namespace quarnell::test {

inline std::string pagedReport(int pages) {
    std::string bytes;
    for (int page = 1; page <= pages; ++page) {
        for (int line = 1; line <= 6; ++line)
            bytes += "PAGE " + std::to_string(page) + " LINE " + std::to_string(line) + "\r\n";
        if (page < pages) bytes += "\f\r\n";
    }
    return bytes;
}

}  // namespace quarnell::test
