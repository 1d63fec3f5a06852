/*
 * Cuts path texts by looking at their characters alone; folderOf leaves the final trimming to
 * withoutTrailingSeparators.
 */
#include "platform/Paths.h"

#include "platform/Platform.h"

namespace quarnell::platform {

bool isSeparator(char c) {
    return c == '/' || c == PathSeparator;
}

std::string folderOf(const std::string& path) {
    // For "a/b" this stops at 2, and "a/" is trimmed to "a".
    std::size_t at = path.size();
    while (at > 0 && !isSeparator(path[at - 1])) --at;
    if (at == 0) return ".";
    return withoutTrailingSeparators(path.substr(0, at));
}

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && isSeparator(path.back())) path.pop_back();
    return path;
}

}  // namespace quarnell::platform
