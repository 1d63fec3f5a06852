/*
 * Replaces the caller's list with the file's lines, cut to 63 characters; if constructing the
 * reader throws, the old list is untouched.
 */
#include "data/ScheduleList.h"

#include "io/TextFile.h"

namespace quarnell {

namespace {
constexpr std::size_t kScheduleLineLength = 63;
}  // namespace

void loadSchedule(const std::string& path, std::vector<std::string>& scheduleLines) {
    LineReader reader(path);
    scheduleLines.clear();
    std::string line;
    while (reader.next(line)) scheduleLines.push_back(line.substr(0, kScheduleLineLength));
}

}  // namespace quarnell
