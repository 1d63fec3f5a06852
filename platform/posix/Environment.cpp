// The environment and the clock over POSIX.
#include "platform/Platform.h"

#include <cstdlib>
#include <ctime>

namespace quarnell::platform {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::tm localTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

}  // namespace quarnell::platform
