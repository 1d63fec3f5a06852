#pragma once
// libcups, the print server's client library, is loaded the first time the
// program talks to a print server or a printer, not at the program's start:
// it and what it brings (TLS, Kerberos, service discovery) take longer to
// load than the window takes to open, and many runs never print. The
// program is not linked against it: CupsLibrary.cpp defines the libcups
// functions the spooler calls, each handing the call on to the library
// loaded by its file name. CupsConnection asks cupsLoaded() before its first
// call, so a system without the library gets a message, not a crash.
#include <string>

namespace quarnell {

// The file name the library is loaded by.
inline constexpr const char* CupsLibraryName = "libcups.so.2";

// Loads libcups once (later calls answer at once) with every function the
// spooler calls. False, with problem saying why, when the library or one of
// its functions is missing. Safe on any thread.
bool cupsLoaded(std::string& problem);

}  // namespace quarnell
