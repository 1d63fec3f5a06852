#pragma once
// The raw spooler of the system the program runs on: libcups on Linux
// (print/cups/), the Windows print spooler on Windows (print/win32/). CMake
// builds the one folder of the target.
#ifdef _WIN32
#include "print/win32/WinSpooler.h"
#else
#include "print/cups/CupsSpooler.h"
#endif

namespace quarnell {

#ifdef _WIN32
using SystemSpooler = WinSpooler;
#else
using SystemSpooler = CupsSpooler;
#endif

}  // namespace quarnell
