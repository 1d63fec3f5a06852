#pragma once
// The shared libraries the program loads while it runs, not at its start: a
// library needed only by a command few days use (the print server's client
// library) is loaded when that command first runs, so the window opens
// without it. platform/posix/Library.cpp implements it with dlopen,
// platform/win32/Library.cpp with LoadLibraryW. Nothing here throws.
#include <string>

namespace quarnell::platform {

// Loads the library with the file name `name`, found as the system finds the
// program's own libraries ("libcups.so.2"; on Windows the program's folder
// and the system folder), and keeps it for the rest of the run. An opaque
// handle, or nullptr with `problem` set to the system's words for why.
// Safe on any thread.
void* loadLibrary(const std::string& name, std::string& problem);

// The address of the function `name` in a loaded library, or nullptr.
void* librarySymbol(void* library, const char* name);

}  // namespace quarnell::platform
