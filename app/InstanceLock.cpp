#include "app/InstanceLock.h"

#include "io/ProgramFiles.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quarnell {

namespace {
// FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value & 15u];
        value >>= 4;
    }
    return text;
}

std::string runtimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/') {
        struct stat st {};
        if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) return xdg;
    }
    return "/tmp";
}

// The folder's path with every link, "." and ".." resolved as far as it exists,
// without a trailing "/".
std::string canonicalFolder(const std::string& folder) {
    std::error_code ec;
    std::string path = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec).string();
    if (ec) path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string InstanceLock::fallbackPathFor(const std::string& baseFolder) {
    return runtimeFolder() + "/!Quarnell@@@-" + std::to_string(::getuid()) + "-" +
           hex(fnv1a(canonicalFolder(baseFolder))) + ".lock";
}

std::string InstanceLock::lockPathFor(const std::string& baseFolder) {
    const std::string folder = canonicalFolder(baseFolder);
    if (!isFolder(folder)) return fallbackPathFor(baseFolder);
    return (folder == "/" ? "" : folder) + "/" + LockFile;
}

InstanceLock::InstanceLock(const std::string& baseFolder)
    : path_(lockPathFor(baseFolder)), fallback_(fallbackPathFor(baseFolder)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

// Opens the lock file: the one in the base folder, or the fallback when that
// one cannot be made (no such folder, a read-only one). O_NOFOLLOW: a symbolic
// link planted at the name is refused. Only the fallback, in a folder shared
// with other users, must belong to this user.
bool InstanceLock::open() {
    const bool inBaseFolder = path_ != fallback_;
    // Anyone who can read the base folder's lock file can take it: a copy of
    // another login on the same folder is held off too.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, inBaseFolder ? 0644 : 0600);
    if (fd_ < 0 && inBaseFolder && (errno == EACCES || errno == EROFS || errno == ENOENT || errno == EPERM)) {
        path_ = fallback_;
        return open();
    }
    if (fd_ < 0) {
        error_ = "Cannot open lock file \"" + path_ + "\": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || (!inBaseFolder && st.st_uid != ::getuid())) {
        error_ = "Lock file \"" + path_ + "\" is not a plain file" + (inBaseFolder ? "" : " of this user");
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

bool InstanceLock::acquire(int timeoutMs) {
    if (held()) return true;
    if (fd_ < 0 && !open()) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = "Cannot lock \"" + path_ + "\": " + std::strerror(errno);
            return false;
        }
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace quarnell
