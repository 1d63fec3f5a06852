#pragma once
// The single-instance guard "!Quarnell@@@": an exclusive flock on a lock file
// in $XDG_RUNTIME_DIR (else /tmp). The file name carries the user id and a hash
// of the profile folder, so two users or two profiles never block each other.
// The kernel drops the lock when the holding process ends, however it ends, so
// a copy that was killed leaves no lasting block.
#include <string>

namespace quarnell {

class InstanceLock {
public:
    // Does not lock yet. profileFolder selects the lock (see above).
    explicit InstanceLock(const std::string& profileFolder);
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

    // The lock file path for a profile folder (for tests and messages).
    static std::string lockPathFor(const std::string& profileFolder);

private:
    std::string path_;
    std::string error_;
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace quarnell
