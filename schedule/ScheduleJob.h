#pragma once
// The schedule print as a prepared job, for the preview and the command line.
#include "print/PreparedJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarnell {

// Draws the selected schedule lines (see selectScheduleLines) as the schedule
// print does: paged by chooseScheduleLayout(optimum, maximum, line count), on
// two halves of one sheet when the list takes two pages and twoUp is asked
// for, in the page's orientation. No line gives a job without sheets.
PreparedJob prepareScheduleJob(const std::vector<std::string>& selected, const std::string& heading,
                               std::uint16_t optimum, std::uint16_t maximum, bool twoUp,
                               const CanvasPage& page);

}  // namespace quarnell
