/*
 * Builds the shortcut's bytes before opening the writer, so a platform that cannot make them
 * causes a throw before any writing starts.
 */
#include "app/DesktopLauncher.h"

#include "io/FileError.h"
#include "io/TextFile.h"
#include "platform/Platform.h"

namespace quarnell {

std::string writeDesktopLauncher(const std::string& home, const std::string& target,
                                 const std::string& name) {
    const std::string folder = platform::desktopFolder(home);
    if (platform::entryKind(folder) != platform::EntryKind::Folder) return "";
    const std::string path = folder + platform::shortcutFileName(name);
    std::string reason;
    const std::string bytes = platform::shortcutBytes(target, name, reason);
    // The reason text is what signals failure here: a non-empty one becomes a FileError naming the
    // shortcut's path.
    if (!reason.empty()) throwFileError("Cannot create", path, reason);
    SafeFileWriter writer(path, Durability::Rebuildable, platform::shortcutMode());
    writer.writeRaw(bytes);
    writer.commit();
    return path;
}

}  // namespace quarnell
