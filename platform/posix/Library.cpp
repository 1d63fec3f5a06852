#include "platform/Library.h"

#include <dlfcn.h>

namespace quarnell::platform {

void* loadLibrary(const std::string& name, std::string& problem) {
    // The library's own symbols stay its own: nothing of it replaces ours.
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = ::dlerror();
        problem = error != nullptr ? error : "cannot be loaded";
    }
    return library;
}

void* librarySymbol(void* library, const char* name) {
    return library != nullptr ? ::dlsym(library, name) : nullptr;
}

}  // namespace quarnell::platform
