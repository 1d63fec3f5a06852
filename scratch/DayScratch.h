#pragma once
// The day's scratches as the program keeps them: a horse scratched once is
// taken out of the odds tables of every report of the day, the scratch is
// recorded in "Exec/Quarnell.SCR" under the race date of the day file, and it
// is applied again whenever the reports are written anew for the same day (a
// start, the performance reports cut again, an archive load). Undo restores
// the reports a scratch changed from their untouched twins and applies the
// other scratches to them again. Report files are written beside and renamed
// over; everything throws FileError naming the file.
#include "scratch/ScratchLines.h"
#include "scratch/ScratchList.h"
#include "settings/Settings.h"

#include <string>
#include <vector>

namespace quarnell {

// The list that applies to the reports of raceDate: the file's when it
// belongs to that date, else an empty one for it (the file itself stays as it
// is until a scratch of the new date replaces it).
DayScratches scratchesOfDay(const std::string& baseFolder, const std::string& raceDate);

// The entry lines holding the name in the odds tables of every report of
// tags, in order. Report files that no longer exist are skipped.
std::vector<ScratchCandidate> findScratchCandidates(const std::string& baseFolder,
                                                    const std::vector<std::string>& tags,
                                                    const std::string& name);

// The tables that applying the chosen candidates would change, and how; no
// file is written.
std::vector<TableChange> previewScratch(const std::string& baseFolder,
                                        const std::vector<ScratchCandidate>& chosen);

// Removes the chosen candidates from their reports, rescales the tables that
// lost an entry, and records the scratch (name and lines) in the day's list.
// A chosen line that is no longer in its report as found is left alone.
// Returns the tables changed.
std::vector<TableChange> applyScratch(const std::string& baseFolder, const std::string& raceDate,
                                      const std::string& name, const std::vector<ScratchCandidate>& chosen);

// Applies every scratch of the day's list again, in the order made, when the
// list belongs to raceDate. A line no longer found (already scratched, or a
// report not in this day) is skipped, so applying twice changes nothing more.
// Returns the reports changed.
std::vector<std::string> reapplyScratches(const std::string& baseFolder, const std::string& raceDate);

// Undoes scratch `index` of the day's list: each report it changed is
// restored from its twin (an E report the index trims for settings is cut
// again to settings.maxPerfLines, as the index cuts it), the remaining
// scratches are applied to it again in order, and the list is written without
// it. A hand edit made in those reports is replaced. Returns the reports restored.
std::vector<std::string> undoScratch(const std::string& baseFolder, const std::string& raceDate,
                                     std::size_t index, const Settings& settings);

// The reports the day's scratches changed, each once, in the order first met.
std::vector<std::string> reportsChangedByScratches(const DayScratches& list);

}  // namespace quarnell
