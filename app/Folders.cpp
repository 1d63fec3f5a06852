/*
 * Derives the profile folder from the environment and the base folder from the profile folder.
 */
#include "app/Folders.h"

#include "platform/Platform.h"

namespace quarnell {

namespace {
constexpr std::size_t kMaxFolderText = 255;

// A 260-byte text keeps its first 255 bytes; a shorter one passes unchanged.
std::string cut(std::string text) {
    if (text.size() > kMaxFolderText) text.resize(kMaxFolderText);
    return text;
}
}  // namespace

std::string profileFolderFrom(const Environment& env) {
    // With both variables empty the result is the separator alone.
    const std::string& profile = env.userProfile.empty() ? env.home : env.userProfile;
    return cut(profile + platform::PathSeparator);
}

std::string baseFolderFrom(const std::string& profileFolder) {
    const char sep = platform::PathSeparator;
    return cut(profileFolder + "Marrowfen" + sep + "Quarnell" + sep);
}

void resolveFolders(AppState& state) {
    state.profileFolder = profileFolderFrom(state.env);
    state.baseFolder = baseFolderFrom(state.profileFolder);
}

}  // namespace quarnell
