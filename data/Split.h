#pragma once
// Splitting the day text "Quarnell.TXT" into one file per report (plus its twin)
// and joining the report files back. Both stream line by line with the
// program's line rules (LineReader / LineWriter).
#include <string>
#include <vector>

namespace quarnell {

// Reads the schedule list: line k (from 1) goes to scheduleLines[k-1], cut to
// 63 characters. Any number of lines. Throws FileError (also when missing).
void loadSchedule(const std::string& path, std::vector<std::string>& scheduleLines);

// Cuts baseFolder + "Quarnell.TXT" at its tagged marker lines into the files
// baseFolder + tag and baseFolder + twinName(tag); lines before the first tag
// are dropped. reportNames is replaced by the tags in the order met (full tags,
// any number). Each name is stored before its files are created, so after a
// FileError part-way reportNames still names every report file written.
void splitReports(const std::string& baseFolder, std::vector<std::string>& reportNames);

// Writes the reports named in reportNames back into baseFolder + "Quarnell.TXT"
// (E reports from their twins, others from their report files; when that file
// is gone, from the other one), beside the old text and renamed over it; only
// then deletes the report files and twins, and clears reportNames. A report
// with neither file is skipped. Does nothing when Quarnell.TXT does not exist.
// Throws FileError; when writing fails the old text and every report file stay.
void joinReports(const std::string& baseFolder, std::vector<std::string>& reportNames);

}  // namespace quarnell
