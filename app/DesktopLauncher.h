#pragma once
// The desktop shortcut "Marrowfen QUARNELL": a launcher in the user's desktop
// folder that starts the program in its own folder. The platform makes its
// bytes (a freedesktop .desktop file, a shell link .lnk); it is written like
// every other file of the program, beside and renamed over.
#include <string>

namespace quarnell {

inline constexpr const char* LauncherName = "Marrowfen QUARNELL";

// Writes the shortcut to target into the desktop folder of the profile home
// (platform::desktopFolder). Does nothing when that folder does not exist.
// Throws FileError when the file cannot be written or the system cannot make
// a shortcut. Returns the path written ("" when skipped).
std::string writeDesktopLauncher(const std::string& home, const std::string& target,
                                 const std::string& name = LauncherName);

}  // namespace quarnell
