#pragma once
// What a run that was killed leaves behind: print files, the odds rescaling's
// work file, the "<name>.part" files of replacements cut off before their
// rename, and the drafts of canvas jobs in the temporary folder (their PDF
// files, and the calls and PCL streams a preview keeps). The next start removes them, after it
// holds the base folder and before it writes.
#include "io/ProgramFiles.h"
#include "state/AppState.h"

#include <string>

namespace quarnell {

// A draft unchanged for this long, and locked by no copy, was left by a run
// that died.
inline constexpr long StaleDraftSeconds = 600;

// Removes the leftovers of state.baseFolder and the stale drafts in
// draftFolder: only names the program writes ("Quarnell.PRN", "Quarnell.PCL",
// "Quarnell.TMP"; "<report tag>.part", "Archive/<archive name>.part" and the
// ".part" of the day text, the schedule, the settings, the counter and the
// help texts), only regular files, never through a link, and of the drafts
// only this user's stale ones. Returns "" or what could not be removed, one
// line each, naming the files.
std::string removeLeftovers(const AppState& state, const std::string& draftFolder);

}  // namespace quarnell
