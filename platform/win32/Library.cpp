/*
 * Loads a library at run time and finds its symbols by name, handing the module around as an
 * untyped pointer.
 */
#include "platform/Library.h"

#include "platform/win32/Wide.h"

#include <windows.h>

namespace quarnell::platform {

void* loadLibrary(const std::string& name, std::string& problem) {
    // Never the current folder: the program's folder and the system's only.
    HMODULE library = ::LoadLibraryExW(win32::wide(name).c_str(), nullptr,
                                       LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Written only on failure, so the returned pointer, not this text, tells whether loading
    // worked.
    if (library == nullptr) problem = win32::errorText(::GetLastError());
    return reinterpret_cast<void*>(library);
}

void* librarySymbol(void* library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace quarnell::platform
