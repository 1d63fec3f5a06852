// Files and folders over POSIX.
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnell::platform {

const char PathSeparator = '/';

namespace {
// A created file makes room for a planted name this many times before giving up.
constexpr int kCreateAttempts = 3;

// ELOOP comes from a link opened with O_NOFOLLOW as well as from links in a loop, and ENXIO from
// opening a socket, so both count as NotRegular. A code without a case, such as ENOSPC, becomes
// Other and is told apart only by its text.
Failure classify(int error) {
    switch (error) {
        case 0: return Failure::None;
        case ENOENT:
        case ENOTDIR: return Failure::NotFound;
        case EEXIST: return Failure::Exists;
        case EACCES:
        case EPERM:
        case EROFS: return Failure::Denied;
        case EISDIR:
        case ELOOP:
        case ENXIO: return Failure::NotRegular;
        case EWOULDBLOCK: return Failure::Busy;
        default: return Failure::Other;
    }
}

int fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// The link case can match only a mode from lstat, since stat and fstat report what a link leads
// to.
const char* kindWords(mode_t mode) {
    if (S_ISREG(mode)) return "a plain file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something other than a plain file";
}
}  // namespace

// Call this right after the failing call, before another one overwrites errno. An errno of 0
// becomes Other, because None would make the Status read as success.
Status lastError() {
    const int error = errno;
    return {error == 0 ? Failure::Other : classify(error),
            error != 0 ? std::strerror(error) : "unknown error"};
}

// The result of this close is lost; a writer that must know whether it went well calls close()
// first.
File::~File() {
    if (isOpen()) ::close(fd(handle_));
}

File::File(File&& other) noexcept : handle_(other.handle_) {
    // The source gives up the descriptor, so exactly one File closes it.
    other.handle_ = kClosed;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (isOpen()) ::close(fd(handle_));
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

// A read broken off by a signal is started again. On failure `got` keeps its old value, so test
// the Status before it.
Status File::read(char* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t n = ::read(fd(handle_), buffer, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return {};
        }
        if (errno != EINTR) return lastError();
    }
}

// pread leaves the file position alone, so calls to read() carry on where they stood. Fewer than
// size bytes may come back before the end.
Status File::readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t n = ::pread(fd(handle_), buffer, size, static_cast<off_t>(offset));
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return {};
        }
        if (errno != EINTR) return lastError();
    }
}

// One call may take only part of the bytes: of 10, the first may write 4, and the loop goes on
// with the other 6. On failure a first part may already be in the file.
Status File::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd(handle_), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is put there for lastError(); without this
            // the loop would report some older error.
            if (n == 0) errno = ENOSPC;
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Status File::sync() {
    return ::fsync(fd(handle_)) == 0 ? Status{} : lastError();
}

Status File::close() {
    if (!isOpen()) return {};
    const int closing = fd(handle_);
    // The handle is given up before the close, so the destructor cannot close the same number
    // again after a failure, when it may already belong to another open file.
    handle_ = kClosed;
    return ::close(closing) == 0 ? Status{} : lastError();
}

Status openForReading(const std::string& path, File& file) {
    // O_NONBLOCK: a FIFO at the name opens at once instead of waiting for a
    // writer, and is then refused like every other non-file.
    const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) return lastError();
    // From here on each early return closes the descriptor, and the caller's `file` is replaced
    // only once all checks have passed.
    File held(opened);
    struct stat st {};
    // The open descriptor is checked, not the name, so the answer holds for the very file that
    // will be read.
    if (::fstat(opened, &st) != 0) return lastError();
    if (!S_ISREG(st.st_mode))
        return {Failure::NotRegular, std::string(kindWords(st.st_mode)) + " stands there, not a plain file"};
    ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    file = std::move(held);
    return {};
}

Status createNew(const std::string& path, unsigned mode, File& file) {
    // The name is usually free (the start writes report files the last close
    // removed): the exclusive create comes first, the removal only when
    // something stands there.
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                static_cast<mode_t>(mode));
        if (made >= 0) {
            file = File(made);
            return {};
        }
        // Only a taken name is worth another attempt; a missing folder or a lack of permission
        // ends the call here.
        if (errno != EEXIST) return lastError();
        // ENOENT means somebody else removed the entry first, which frees the name just as well.
        // unlink refuses a folder, so a folder at the name ends the call here.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return lastError();
    }
    // Reached when all three attempts found the name taken again after its removal.
    return {Failure::Exists, "another file keeps appearing at its name"};
}

// Both names must lie on one file system: rename does not copy, and fails across two with EXDEV,
// which arrives as Other.
Status replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? Status{} : lastError();
}

void syncFolderOf(const std::string& path) {
    const int opened = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) return;
    // The rename has happened; a folder that cannot be synced (some file
    // systems refuse) leaves the new file in place all the same.
    static_cast<void>(::fsync(opened));
    ::close(opened);
}

Status remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? Status{} : lastError();
}

// link does not overwrite: a taken name comes back as Exists.
Status addName(const std::string& existing, const std::string& name) {
    return ::link(existing.c_str(), name.c_str()) == 0 ? Status{} : lastError();
}

// None stands for every failed stat, so a folder that may not be searched looks like a missing
// entry, and so does a followed link whose target is gone. Link can come back only with
// DoNotFollow.
EntryKind entryKind(const std::string& path, Links links) {
    struct stat st {};
    const int got = links == Links::Follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (got != 0) return EntryKind::None;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

std::string describeEntry(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    return kindWords(st.st_mode);
}

std::string linkTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    // Some file systems report a link size of 0, hence the fallback of 255. The buffer is cut to
    // the length readlink returns, since readlink adds no closing zero.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    target.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return target;
}

std::string describeNonFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (!S_ISLNK(st.st_mode)) return kindWords(st.st_mode);
    // The text is built before the stat below, because linkTarget makes system calls of its own
    // and could change the errno that the later lines test.
    const std::string link = "a symbolic link to \"" + linkTarget(path) + "\"";
    // This stat follows the link and overwrites st, so the mode now describes what the link leads
    // to; a link to a plain file counts as plain.
    if (::stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? std::string() : link + ", " + kindWords(st.st_mode);
    if (errno == ELOOP) return "a symbolic link that leads round in a loop";
    if (errno == ENOENT) return link + ", which does not exist";
    return link + ", which cannot be followed (" + std::strerror(errno) + ")";
}

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// An empty folder text means the current folder. When resolving fails, the text is used as given,
// so the result may then still hold links or "..".
std::string canonicalFolder(const std::string& folder) {
    std::error_code ec;
    std::string path = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec).string();
    if (ec) path = folder;
    return withoutTrailingSeparators(path);
}

}  // namespace quarnell::platform
