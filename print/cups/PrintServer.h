#pragma once
// Whether the print server that libcups is pointed at can be reached, for the
// message of a printer object that found no printer at all: a stopped server
// is named as such, not taken for one without printers.
#include <string>

namespace quarnell {

// "" when a connection to the server could be made within waitSeconds;
// otherwise "the print server "NAME" is not running or cannot be reached
// (REASON)".
std::string printServerUnreachable(int waitSeconds = 5);

}  // namespace quarnell
