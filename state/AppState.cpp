/*
 * Fills the environment record from the process environment and gives the shared state its print
 * count as text.
 */
#include "state/AppState.h"

#include "platform/Platform.h"
#include "state/InstallFiles.h"

namespace quarnell {

namespace {
std::string envValue(const char* name) {
    std::string text = platform::environmentValue(name);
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
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no argument.
    return quarnell::printCountText(printCount);
}

}  // namespace quarnell
