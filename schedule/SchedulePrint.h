#pragma once
// Printing the post-time schedule of the checked tracks.
#include "data/ListEntry.h"
#include "print/Printer.h"
#include "schedule/ScheduleLayout.h"

#include <string>
#include <vector>

namespace quarnell {

// The schedule lines whose characters 20-22 (track code) equal characters 4-6
// of at least one checked entry (case-sensitive), in schedule order.
std::vector<std::string> selectScheduleLines(const std::vector<std::string>& scheduleLines,
                                             const std::vector<ListEntry>& entries);

// What the user is told when no schedule line is selected.
inline constexpr const char* NothingScheduledText =
    "No race of the checked reports' tracks is in the schedule: there is nothing to print.";

// Prints `lines` as one document in the printer's current orientation: the
// heading in "Courier New" 18 bold at (half + 525, 75) on every page or half,
// each line as eight spaces + its characters 9-40 in "Courier New" 12 bold,
// linesPerPage lines per page with an extra gap after every fourth line. With
// layoutCase 2 and twoUp the second page stands on the right half of the
// first sheet. Positions are device pixels; the heading's position and the
// first line's distance from the top (325) are those of a LayoutResolution
// printer, scaled to the printer's resolution. Empty `lines` print nothing (no
// document is begun). Throws PrinterError; a begun document is ended first.
void printSchedule(Printer& printer, const std::vector<std::string>& lines, const std::string& heading,
                   const ScheduleLayout& layout, bool twoUp);

}  // namespace quarnell
