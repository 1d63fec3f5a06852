// The environment and the clock over POSIX.
#include "platform/Platform.h"

#include <cstdlib>
#include <ctime>

namespace quarnell::platform {

// Unset and set to nothing look the same to callers; a null from getenv must not reach
// std::string.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string temporaryFolder() {
    std::string folder = environmentValue("TMPDIR");
    // "cache" is relative and gives "/tmp/"; "/var/tmp" is kept and gives "/var/tmp/".
    if (folder.empty() || folder.front() != '/') folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::tm localTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

}  // namespace quarnell::platform
