#pragma once
// Plants something that is not a plain file at a name the program uses: a
// FIFO, a symbolic link (to a name that does not exist) or a folder. POSIX
// only, like the faults it shows.
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnell::testing {

// kind is "fifo", "link" or "folder"; returns the words the program's message
// uses for it, or "" when it could not be planted.
inline std::string plantEntry(const std::string& kind, const std::string& at) {
    if (kind == "fifo") return ::mkfifo(at.c_str(), 0600) == 0 ? "a FIFO" : "";
    if (kind == "link") return ::symlink((at + ".target").c_str(), at.c_str()) == 0 ? "a symbolic link" : "";
    if (kind == "folder") return std::filesystem::create_directory(at) ? "a folder" : "";
    return "";
}

}  // namespace quarnell::testing
