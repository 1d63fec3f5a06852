#include "app/InstanceLock.h"

#include "io/ProgramFiles.h"

#include <chrono>
#include <thread>

namespace quarnell {

namespace {
std::string lockFileIn(const std::string& canonicalFolder) {
    const bool root = canonicalFolder.size() == 1 && canonicalFolder[0] == platform::PathSeparator;
    return (root ? "" : canonicalFolder) + platform::PathSeparator + LockFile;
}
}  // namespace

std::string InstanceLock::fallbackPathFor(const std::string& baseFolder) {
    return platform::fallbackLockName(platform::canonicalFolder(baseFolder));
}

std::string InstanceLock::lockPathFor(const std::string& baseFolder) {
    const std::string folder = platform::canonicalFolder(baseFolder);
    if (platform::entryKind(folder) != platform::EntryKind::Folder) return platform::fallbackLockName(folder);
    return lockFileIn(folder);
}

InstanceLock::InstanceLock(const std::string& baseFolder)
    : canonical_(platform::canonicalFolder(baseFolder)), path_(lockPathFor(baseFolder)) {}

// Opens the lock: the file in the base folder, or the fallback when the folder
// cannot take it (no such folder, a read-only one). Anything but a plain file
// at the name (a link, a folder, a FIFO) is refused with what stands there.
bool InstanceLock::open() {
    platform::Status status;
    if (path_ != platform::fallbackLockName(canonical_)) {
        status = platform::openLockFile(path_, lock_);
        const bool cannotHoldIt =
            status.failure() == platform::Failure::Denied || status.failure() == platform::Failure::NotFound;
        if (status.ok() || !cannotHoldIt) {
            if (!status.ok()) error_ = "Cannot take the lock file \"" + path_ + "\": " + status.reason();
            return status.ok();
        }
        path_ = platform::fallbackLockName(canonical_);
    }
    status = platform::openFallbackLock(canonical_, lock_);
    if (!status.ok()) error_ = "Cannot take the lock file \"" + path_ + "\": " + status.reason();
    return status.ok();
}

bool InstanceLock::acquire(int timeoutMs) {
    if (held_) return true;
    if (!lock_.isOpen() && !open()) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const platform::Status status = lock_.tryTake();
        if (status.ok()) {
            held_ = true;
            return true;
        }
        if (status.failure() != platform::Failure::Busy) {
            error_ = "Cannot lock \"" + path_ + "\": " + status.reason();
            return false;
        }
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void InstanceLock::release() {
    lock_ = platform::ProcessLock();  // closing the lock file lets go of it
    held_ = false;
}

}  // namespace quarnell
