#pragma once
// The desktop launcher "Marrowfen QUARNELL": a freedesktop .desktop file in the
// user's XDG desktop folder that starts the program in its own folder.
#include <string>

namespace quarnell {

inline constexpr const char* LauncherName = "Marrowfen QUARNELL";

// The desktop folder for the home folder (ending with "/" or not): the value of
// XDG_DESKTOP_DIR in home/.config/user-dirs.dirs ("$HOME" expanded to home;
// relative values are taken under home), else home/Desktop. Ends with "/".
std::string desktopFolder(const std::string& home);

// The text of the launcher for the program file target: Exec= the target
// quoted for the desktop entry format, Path= its folder.
std::string launcherText(const std::string& target, const std::string& name);

// Writes desktop folder + name + ".desktop" beside it and renamed over it.
// Does nothing when the desktop folder does not exist. Throws FileError when
// the file cannot be written. Returns the path written ("" when skipped).
std::string writeDesktopLauncher(const std::string& home, const std::string& target,
                                 const std::string& name = LauncherName);

}  // namespace quarnell
