#pragma once
// The single-instance guard "!Quarnell@@@": an exclusive flock on the lock file
// "Quarnell.LCK" inside the base folder itself, found through the folder's
// canonical path. Every copy on one base folder meets the same file, whatever
// its HOME spelling, links on the way or XDG_RUNTIME_DIR; copies on different
// base folders never block each other. Where the base folder does not exist or
// holds no lock file that can be opened, the lock falls back to a file in
// $XDG_RUNTIME_DIR (else /tmp) named by the user id and a hash of the canonical
// path. The kernel drops the lock when the holding process ends, however it
// ends, so a copy that was killed leaves no lasting block.
#include <string>

namespace quarnell {

class InstanceLock {
public:
    // Does not lock yet. baseFolder selects the lock (see above).
    explicit InstanceLock(const std::string& baseFolder);
    ~InstanceLock();  // closes the file, which releases the lock
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries to take the lock, polling for at most timeoutMs milliseconds.
    // False on time-out, and also when the lock file cannot be opened safely
    // (then error() says why).
    bool acquire(int timeoutMs = 2000);
    bool held() const { return fd_ >= 0 && held_; }
    const std::string& lockPath() const { return path_; }
    const std::string& error() const { return error_; }

    // The lock file path for a base folder (for tests and messages): the one in
    // the folder when it exists, else the fallback.
    static std::string lockPathFor(const std::string& baseFolder);
    // The fallback lock file path for a base folder.
    static std::string fallbackPathFor(const std::string& baseFolder);

private:
    bool open();
    std::string path_;
    std::string fallback_;
    std::string error_;
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace quarnell
