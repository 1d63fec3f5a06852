#include "print/cups/PrintServer.h"

#include "print/cups/CupsConnection.h"

#include <string>

namespace quarnell {

std::string printServerUnreachable(int waitSeconds) {
    const CupsConnection connection(nullptr, waitSeconds);
    if (connection.http()) return {};
    const char* reason = cupsLastErrorString();
    std::string server = cupsServer();
    if (!server.starts_with('/')) server += ":" + std::to_string(ippPort());  // a socket path has no port
    return "the print server \"" + server + "\" is not running or cannot be reached (" +
           (reason && *reason ? reason : "unknown error") + ")";
}

}  // namespace quarnell
