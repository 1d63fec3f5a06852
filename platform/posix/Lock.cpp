// The single-instance lock over POSIX: an exclusive flock on a plain file. The
// kernel drops it when the holding process ends, however it ends.
#include "platform/Hash.h"
#include "platform/Platform.h"

#include <cerrno>
#include <ctime>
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

Status createHeldFile(const std::string& path, File& file, ProcessLock& hold) {
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made < 0) return lastError();
    File writing(made);
    // The lock sits on its own descriptor of the file: closing the writing
    // one keeps it. Taken before a byte is written.
    const int held = ::dup(made);
    if (held < 0 || ::flock(held, LOCK_EX | LOCK_NB) != 0) {
        const Status error = lastError();
        if (held >= 0) ::close(held);
        ::unlink(path.c_str());
        return error;
    }
    ProcessLock lock;
    lock.handle_ = held;
    hold = std::move(lock);
    file = std::move(writing);
    return {};
}

Status removeAbandoned(const std::string& path, long minAgeSeconds) {
    const int opened = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) return {};  // gone meanwhile, a link, or not ours to read
    struct stat st {};
    const bool candidate = ::fstat(opened, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                           std::time(nullptr) - st.st_mtime >= minAgeSeconds;
    Status removed;
    // Locked first, and the name must still be this file: a copy that runs
    // holds its file locked from before its first byte.
    if (candidate && ::flock(opened, LOCK_EX | LOCK_NB) == 0) {
        struct stat now {};
        if (::lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev &&
            ::unlink(path.c_str()) != 0 && errno != ENOENT)
            removed = lastError();
    }
    ::close(opened);
    return removed;
}

}  // namespace quarnell::platform
