#pragma once
// Splitting the day text "Quarnell.TXT" into one file per report (plus its twin)
// and joining the report files back. Both stream line by line with the
// program's line rules (LineReader / LineWriter).
#include "settings/Settings.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quarnell {

// Told how far a split or join has come: the steps done so far and the whole
// number (0 when not known yet). A split's step is a report; a join has two per
// report, one for writing it back and one for removing its files.
using ReportProgress = std::function<void(std::size_t done, std::size_t total)>;

// Cuts baseFolder + "Quarnell.TXT" at its tagged marker lines into the files
// baseFolder + tag and baseFolder + twinName(tag); lines before the first tag
// are dropped. reportNames is replaced by the tags in the order met (full tags,
// any number). With trimFor, each E report that buildIndex with
// perfLinesChanged would trim for those settings is written trimmed at once
// (its twin in full), the same bytes that trim would give. Throws FileError;
// a split that fails part-way removes the files it wrote and leaves
// reportNames empty, so the day text stays the only copy of the day.
void splitReports(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  const Settings* trimFor = nullptr, const ReportProgress& progress = {});

// Writes the reports named in reportNames back into baseFolder + "Quarnell.TXT"
// (E reports from their twins, others from their report files; when that file
// is gone, from the other one), beside the old text and renamed over it; only
// then deletes the report files and twins, and clears reportNames. Does
// nothing when Quarnell.TXT does not exist or reportNames is empty. Throws
// FileError; when a named report has neither file, or writing fails, the old
// text and every report file stay (the error names the missing report).
void joinReports(const std::string& baseFolder, std::vector<std::string>& reportNames,
                 const ReportProgress& progress = {});

}  // namespace quarnell
