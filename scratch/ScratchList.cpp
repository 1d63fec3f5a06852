/*
 * Stores a day's scratches as text lines whose first letter gives their kind, and reads them back
 * with each L line going to the N line last read.
 */
#include "scratch/ScratchList.h"

#include "io/TextFile.h"

namespace quarnell {

namespace {
constexpr const char* kTitle = "Quarnell scratches";
}  // namespace

DayScratches readScratchList(const std::string& path) {
    DayScratches list;
    if (!fileExists(path)) return list;
    for (const std::string& line : readAllLines(path)) {
        // The title needs no case of its own: its second character is not a blank, so it is
        // dropped here.
        if (line.size() < 2 || line[1] != ' ') continue;
        const std::string rest = line.substr(2);
        switch (line[0]) {
            case 'D': list.raceDate = rest; break;
            case 'N': list.scratches.push_back({rest, {}}); break;
            case 'L': {
                const auto space = rest.find(' ');
                // An L line before any N line has no scratch to join. The tag ends at the first
                // blank, so a tag holds none while the key may: "AX 3 Star" gives "AX" and "3
                // Star".
                if (list.scratches.empty() || space == std::string::npos || space == 0) break;
                list.scratches.back().lines.push_back({rest.substr(0, space), rest.substr(space + 1)});
                break;
            }
            default: break;
        }
    }
    return list;
}

void writeScratchList(const std::string& path, const DayScratches& list) {
    SafeFileWriter writer(path);
    writer.writeLine(kTitle);
    writer.writeLine("D " + list.raceDate);
    for (const Scratch& scratch : list.scratches) {
        writer.writeLine("N " + scratch.name);
        for (const ScratchedLine& line : scratch.lines) writer.writeLine("L " + line.tag + " " + line.key);
    }
    writer.commit();
}

}  // namespace quarnell
