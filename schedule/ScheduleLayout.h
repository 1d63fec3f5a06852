#pragma once
// Paging of the simulcast schedule print.
#include <cstdint>

namespace quarnell {

// linesPerPage: lines on one page (or half sheet). layoutCase: 1 = the list
// fits on one page, 2 = on two pages (eligible for 2-up), 3 = more pages.
struct ScheduleLayout {
    int linesPerPage = 0;
    int layoutCase = 0;
};

// optimum and maximum are brought into 32..64 and down to a multiple of 4; a
// maximum below the optimum lowers the optimum. count is the number of lines.
ScheduleLayout chooseScheduleLayout(std::uint16_t optimum, std::uint16_t maximum, std::uint16_t count);

}  // namespace quarnell
