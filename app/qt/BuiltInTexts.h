#pragma once
// The texts the program carries inside itself (Qt resources): the four help
// texts and the sample schedule, written at every start.
#include "state/AppState.h"

namespace quarnell {

// Replaces Help/A-, X-, E-, B-Report.HLP and SimoDump.LST under the base
// folder with the built-in texts. Throws FileError naming the file.
void writeBuiltInTexts(const AppState& state);

}  // namespace quarnell
