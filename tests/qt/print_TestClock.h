#pragma once
// The fixed local time the print tests stamp their jobs with.
#include <ctime>

namespace quarnell::test {

// Wednesday 14:03:09.
inline std::tm wednesdayAfternoon() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 10;
    t.tm_mday = 25;
    t.tm_wday = 3;
    t.tm_hour = 14;
    t.tm_min = 3;
    t.tm_sec = 9;
    return t;
}

}  // namespace quarnell::test
