#include "io/DraftFile.h"

#include "io/FileError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnell {

namespace {

constexpr std::size_t kRandomLength = 6;
constexpr int kNameAttempts = 100;
constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string randomLetters() {
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kNameLetters.size() - 1);
    std::string letters(kRandomLength, ' ');
    for (char& c : letters) c = kNameLetters[pick(engine)];
    return letters;
}

bool isDraftName(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() != prefix.size() + kRandomLength + suffix.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    const std::string_view middle = std::string_view(name).substr(prefix.size(), kRandomLength);
    return middle.find_first_not_of(kNameLetters) == std::string_view::npos;
}

// Removes the draft at path when it is stale; "" or the failure.
std::string removeIfStale(const std::string& path, long minAgeSeconds) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};  // gone meanwhile, a link, or not ours to read
    struct stat st {};
    const bool candidate = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                           std::time(nullptr) - st.st_mtime >= minAgeSeconds;
    std::string failure;
    // The lock is taken before the name is removed, and the name must still
    // be this file: a running copy holds its draft locked from its first byte.
    if (candidate && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat now {};
        if (::lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev &&
            ::unlink(path.c_str()) != 0 && errno != ENOENT) {
            failure = "Cannot delete file \"" + path + "\": " + std::strerror(errno);
        }
    }
    ::close(fd);
    return failure;
}

}  // namespace

DraftFile::DraftFile(std::string path, int lockFd, std::unique_ptr<ByteSink> sink)
    : path_(std::move(path)), lockFd_(lockFd), sink_(std::move(sink)) {}

DraftFile::~DraftFile() {
    sink_.reset();
    ::close(lockFd_);
}

std::unique_ptr<DraftFile> DraftFile::create(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path = folder + prefix + randomLetters() + suffix;
        ioStep(IoStep::Create, path);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) throwFileError("Cannot create", path);
        // Locked before anything is written; the sink writes through its own
        // descriptor, so closing it keeps the lock.
        const int sinkFd = ::dup(fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || sinkFd < 0) {
            const int err = errno;
            if (sinkFd >= 0) ::close(sinkFd);
            ::close(fd);
            ::unlink(path.c_str());
            errno = err;
            throwFileError("Cannot create", path);
        }
        return std::unique_ptr<DraftFile>(new DraftFile(path, fd, wrapFileSink(sinkFd, path)));
    }
    throwFileError("Cannot create", folder + prefix + "*" + suffix, "every name tried was taken");
}

std::unique_ptr<ByteSink> DraftFile::takeSink() {
    return std::move(sink_);
}

std::string draftFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::vector<std::string> removeStaleDrafts(const std::string& folder, const std::string& prefix,
                                           const std::string& suffix, long minAgeSeconds) {
    std::vector<std::string> failures;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return failures;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isDraftName(name, prefix, suffix)) continue;
        if (std::string failure = removeIfStale(folder + name, minAgeSeconds); !failure.empty())
            failures.push_back(std::move(failure));
    }
    ::closedir(dir);
    return failures;
}

std::string removeLeftoverFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // unlink removes the name itself: a link swapped in meanwhile goes, its
    // target stays.
    try {
        ioStep(IoStep::Remove, path);
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwFileError("Cannot delete", path);
    } catch (const FileError& e) {
        return e.what();
    }
    return {};
}

}  // namespace quarnell
