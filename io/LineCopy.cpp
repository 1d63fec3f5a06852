/*
 * Passes lines through one reused string; finishing `to` stays with the caller.
 */
#include "io/LineCopy.h"

namespace quarnell {

void copyLines(const std::string& from, SafeFileWriter& to) {
    LineReader reader(from);
    std::string line;
    while (reader.next(line)) to.writeLine(line);
}

}  // namespace quarnell
