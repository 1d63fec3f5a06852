#pragma once
// The program's folders. Every file the program reads or writes lies under
// BaseFolder; the program never creates folders (installation lays them down).
#include "state/AppState.h"

#include <string>

namespace quarnell {

// USERPROFILE when set and non-empty, else HOME, followed by "/". Cut to 255
// characters like every folder text.
std::string profileFolderFrom(const Environment& env);
// profileFolder + "Marrowfen/Quarnell/", cut to 255 characters.
std::string baseFolderFrom(const std::string& profileFolder);
// Fills state.profileFolder and state.baseFolder from state.env.
void resolveFolders(AppState& state);

}  // namespace quarnell
