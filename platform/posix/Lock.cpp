// The single-instance lock over POSIX: an exclusive flock on a plain file. The
// kernel drops it when the holding process ends, however it ends.
#include "platform/Hash.h"
#include "platform/Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnell::platform {

namespace {
int fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// Opens the lock file at path without ever waiting on it (O_NONBLOCK: a FIFO
// opens at once) and without following a link, and keeps it only when it is a
// plain file (of this user, when ownUserOnly).
Status openPlainLockFile(const std::string& path, unsigned mode, bool ownUserOnly, std::intptr_t& handle) {
    const int opened = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                              static_cast<mode_t>(mode));
    if (opened < 0) {
        const Status error = lastError();
        if (error.failure() != Failure::NotRegular) return error;
        return {Failure::NotRegular, describeEntry(path) + " stands there, not a plain file"};
    }
    struct stat st {};
    if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode) || (ownUserOnly && st.st_uid != ::getuid())) {
        const std::string what = S_ISREG(st.st_mode) ? "a file of another user" : describeEntry(path);
        ::close(opened);
        return {Failure::NotRegular, what + " stands there, not a plain file of this user"};
    }
    handle = opened;
    return {};
}
}  // namespace

ProcessLock::~ProcessLock() {
    if (isOpen()) ::close(fd(handle_));
}

ProcessLock::ProcessLock(ProcessLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = kClosed;
}

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept {
    if (this != &other) {
        if (isOpen()) ::close(fd(handle_));
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

Status ProcessLock::tryTake() {
    for (;;) {
        if (::flock(fd(handle_), LOCK_EX | LOCK_NB) == 0) return {};
        if (errno == EWOULDBLOCK) return {Failure::Busy, "held by another process"};
        if (errno != EINTR) return lastError();
    }
}

// Anyone who can read the base folder's lock file can take it: a copy of
// another login on the same folder is held off too.
Status openLockFile(const std::string& path, ProcessLock& lock) {
    lock = ProcessLock();
    return openPlainLockFile(path, 0644, false, lock.handle_);
}

// /tmp itself, not TMPDIR or XDG_RUNTIME_DIR: every copy of the user meets the
// same file whatever its environment. The folder is shared with other users,
// so the file must be this user's own.
std::string fallbackLockName(const std::string& canonicalBase) {
    return "/tmp/!Quarnell@@@-" + std::to_string(::getuid()) + "-" + stableKey(canonicalBase) + ".lock";
}

Status openFallbackLock(const std::string& canonicalBase, ProcessLock& lock) {
    lock = ProcessLock();
    return openPlainLockFile(fallbackLockName(canonicalBase), 0600, true, lock.handle_);
}

}  // namespace quarnell::platform
