#pragma once
// The day's scratches, "Exec/Quarnell.SCR": the race date of the day file they
// belong to, then each scratch in the order it was made, with the entry lines
// it removed. Text lines in code page 437, CR LF, written beside the file and
// renamed over it:
//   Quarnell scratches
//   D <race date>
//   N <name>                 one line per scratch, in order
//   L <tag> <entry key>      one line per removed entry line of that scratch
// An entry key is the entry line with its two odds fields blanked
// (entryKey), so it names the line before and after any rescaling.
#include <string>
#include <vector>

namespace quarnell {

struct ScratchedLine {
    std::string tag;
    std::string key;
    bool operator==(const ScratchedLine&) const = default;
};

struct Scratch {
    std::string name;
    std::vector<ScratchedLine> lines;
    bool operator==(const Scratch&) const = default;
};

struct DayScratches {
    std::string raceDate;
    std::vector<Scratch> scratches;
    bool operator==(const DayScratches&) const = default;
};

// The list in the file at path; an empty one when there is no file. Lines the
// format does not know are skipped. Throws FileError when it cannot be read.
DayScratches readScratchList(const std::string& path);

// Writes the list beside path and renames it over. Throws FileError.
void writeScratchList(const std::string& path, const DayScratches& list);

}  // namespace quarnell
