#pragma once
// The single-instance guard "!Quarnell@@@": the system's lock (platform::
// ProcessLock) on the lock file "Quarnell.LCK" inside the base folder itself,
// found through the folder's canonical path. Every copy on one base folder
// meets the same file, whatever its HOME spelling, links on the way or
// XDG_RUNTIME_DIR; copies on different base folders never block each other.
// Where the base folder does not exist or cannot take the lock file (a
// read-only folder), the lock falls back to one keyed on the canonical folder
// and on what every copy of the same user shares (platform::openFallbackLock).
// The system drops the lock when the holding process ends, however it ends, so
// a copy that was killed leaves no lasting block.
#include "platform/Platform.h"

#include <string>

namespace quarnell {

class InstanceLock {
public:
    // Does not lock yet. baseFolder selects the lock (see above).
    explicit InstanceLock(const std::string& baseFolder);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries to take the lock, polling for at most timeoutMs milliseconds.
    // False on time-out, and also when the lock cannot be opened safely (then
    // error() says why, naming the file and what stands there).
    bool acquire(int timeoutMs = 2000);
    bool held() const { return held_; }
    // Lets go of the lock before the object goes (another copy may start).
    void release();
    const std::string& lockPath() const { return path_; }
    const std::string& error() const { return error_; }

    // The lock file path for a base folder (for tests and messages): the one in
    // the folder when it exists, else the fallback.
    static std::string lockPathFor(const std::string& baseFolder);
    // The fallback lock's name for a base folder.
    static std::string fallbackPathFor(const std::string& baseFolder);

private:
    bool open();
    std::string canonical_;
    std::string path_;
    std::string error_;
    platform::ProcessLock lock_;
    bool held_ = false;
};

}  // namespace quarnell
