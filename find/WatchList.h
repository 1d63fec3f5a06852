#pragma once
// The names the user follows (horses, trainers, jockeys): "Exec/Quarnell.WCH",
// one name a line in code page 437 bytes, CR LF. Written beside the file and
// renamed over it, like the settings.
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

// A name as the list keeps it: blanks at both ends removed, control bytes
// (which a text line cannot hold) left out. "" when nothing is left.
std::string cleanWatchName(std::string_view typed);

// Adds a cleaned name unless it is empty or already listed (letter case
// ignored). True when added.
bool addWatchName(std::vector<std::string>& names, std::string_view typed);

// The names of the file at path; none when it does not exist. Blank lines and
// repeats are left out. Throws FileError when it exists but cannot be read.
std::vector<std::string> readWatchList(const std::string& path);

// Writes the names, one a line, beside path and renames it over. Throws FileError.
void writeWatchList(const std::string& path, const std::vector<std::string>& names);

}  // namespace quarnell
