/*
 * Builds the message and throws; both overloads end in one throw.
 */
#include "io/FileError.h"

#include <cerrno>
#include <cstring>

namespace quarnell {

void throwFileError(const std::string& action, const std::string& path) {
    // Saved first, before the string building below can change errno.
    const int err = errno;
    throwFileError(action, path, err != 0 ? std::strerror(err) : "unknown error");
}

void throwFileError(const std::string& action, const std::string& path, const std::string& reason) {
    throw FileError(path, action + " file \"" + path + "\": " + reason, reason);
}

}  // namespace quarnell
