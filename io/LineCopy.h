#pragma once
// Copying a text file line by line, with the program's line rules on both
// sides (LineReader reads, every line is written with CR LF).
#include "io/TextFile.h"

#include <string>

namespace quarnell {

// Appends every line of the text file `from` to `to`. Throws FileError naming
// `from` when it cannot be read, `to`'s file when it cannot be written.
void copyLines(const std::string& from, SafeFileWriter& to);

}  // namespace quarnell
