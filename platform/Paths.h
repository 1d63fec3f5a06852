#pragma once
// Path texts, taken apart the same way everywhere. A separator is "/" and, on
// Windows, "\" as well; these functions do not touch the file system.
#include <string>

namespace quarnell::platform {

bool isSeparator(char c);
// The folder part of path, without its final separator: "." when path has no
// folder part, the root itself ("/") when the file lies in the root.
std::string folderOf(const std::string& path);
// path without the separators at its end; a root stays a root.
std::string withoutTrailingSeparators(std::string path);

}  // namespace quarnell::platform
