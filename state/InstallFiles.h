#pragma once
// Small files of the installation under BaseFolder:
//   "Exec/Quarnell.ID"   first line = InstallationId (the user edits it; at most
//                        15 characters; default "0000" when absent or empty)
//   "Exec/Quarnell.CNT"  PrintCount as four digits, CR LF; written beside and
//                        renamed over at every print job
// and the four obsolete files left in ProfileFolder by earlier installations.
#include "io/ProgramFiles.h"

#include <array>
#include <cstdint>
#include <string>

namespace quarnell {

// Relative to ProfileFolder.
extern const std::array<std::string, 4> ObsoleteFiles;

// The InstallationId of baseFolder: the first line of Exec/Quarnell.ID with
// surrounding blanks removed, cut to 15 characters; "0000" when the file is
// absent or its first line is blank. Throws FileError when it exists but
// cannot be read.
std::string loadInstallationId(const std::string& baseFolder);

// PrintCount from Exec/Quarnell.CNT: 0 when absent, not a number, or above
// 9999. Throws FileError when it exists but cannot be read.
std::uint16_t loadPrintCount(const std::string& baseFolder);
// Writes count (0-9999) as four digits. Throws FileError.
void savePrintCount(const std::string& baseFolder, std::uint16_t count);
// The count as the counter file, the window and the print stamp show it: four
// digits with leading zeros.
std::string printCountText(std::uint16_t count);

// Deletes each of ObsoleteFiles in profileFolder when it exists. Throws FileError.
void removeObsoleteFiles(const std::string& profileFolder);

}  // namespace quarnell
