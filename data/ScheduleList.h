#pragma once
// The schedule list "SimoDump.LST": the post times of the day's races, one
// line per race, as the schedule print and the preview read them.
#include <string>
#include <vector>

namespace quarnell {

// Reads the schedule list: line k (from 1) goes to scheduleLines[k-1], cut to
// 63 characters. Any number of lines. Throws FileError (also when missing).
void loadSchedule(const std::string& path, std::vector<std::string>& scheduleLines);

}  // namespace quarnell
