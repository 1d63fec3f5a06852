#include "state/AppState.h"

#include "state/InstallFiles.h"

#include <cstdlib>

namespace quarnell {

namespace {
std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    std::string text = value != nullptr ? value : "";
    if (text.size() > 255) text.resize(255);
    return text;
}
}  // namespace

Environment Environment::capture() {
    Environment env;
    env.homeDrive = envValue("HOMEDRIVE");
    env.homePath = envValue("HOMEPATH");
    env.userName = envValue("USERNAME");
    env.userProfile = envValue("USERPROFILE");
    env.home = envValue("HOME");
    return env;
}

std::string AppState::printCountText() const {
    return quarnell::printCountText(printCount);
}

}  // namespace quarnell
