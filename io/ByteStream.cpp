#include "io/ByteStream.h"

#include "io/FileError.h"
#include "io/FileKind.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnell {

namespace {
IoSeam& seam() {
    static IoSeam current;
    return current;
}

// A created file makes room for a planted name this many times before giving up.
constexpr int kCreateAttempts = 3;

class FileSource : public ByteSource {
public:
    FileSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~FileSource() override { ::close(fd_); }
    std::size_t read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) throwFileError("Cannot read", path_);
        }
    }

private:
    int fd_;
    std::string path_;
};

class FileSink : public ByteSink {
public:
    FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~FileSink() override {
        if (fd_ >= 0) ::close(fd_);
    }
    void write(std::string_view bytes) override {
        ioStep(IoStep::Write, path_);
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = ENOSPC;
                throwFileError("Cannot write", path_);
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void sync() override {
        ioStep(IoStep::Sync, path_);
        if (::fsync(fd_) != 0) throwFileError("Cannot write", path_);
    }
    void close() override {
        if (fd_ < 0) return;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throwFileError("Cannot close", path_);
    }

private:
    int fd_;
    std::string path_;
};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

std::unique_ptr<ByteSource> openFileSource(const std::string& path) {
    // Opened without waiting (a named pipe would block a plain open until
    // someone writes to it), then taken only when it is a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throwFileError("Cannot open", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        throwFileError("Cannot open", path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throwFileError("Cannot open", path, "it is " + kindOfNonFile(st.st_mode) + ", not a file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::unique_ptr<ByteSource> source = std::make_unique<FileSource>(fd, path);
    if (seam().source) source = seam().source(std::move(source), path);
    return source;
}

std::unique_ptr<ByteSink> createFileSink(const std::string& path, unsigned mode) {
    ioStep(IoStep::Create, path);
    int fd = -1;
    for (int attempt = 0; attempt < kCreateAttempts && fd < 0; ++attempt) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwFileError("Cannot create", path);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) throwFileError("Cannot create", path);
    }
    if (fd < 0) throwFileError("Cannot create", path, "another file keeps appearing at its name");
    return wrapFileSink(fd, path);
}

std::unique_ptr<ByteSink> wrapFileSink(int fd, const std::string& path) {
    std::unique_ptr<ByteSink> sink = std::make_unique<FileSink>(fd, path);
    if (seam().sink) sink = seam().sink(std::move(sink), path);
    return sink;
}

void syncFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    ioStep(IoStep::Sync, folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename has happened; a folder that cannot be synced (some file
    // systems refuse) leaves the new file in place all the same.
    static_cast<void>(::fsync(fd));
    ::close(fd);
}

void setIoSeam(IoSeam next) {
    seam() = std::move(next);
}

void ioStep(IoStep step, const std::string& path) {
    if (seam().step) seam().step(step, path);
}

}  // namespace quarnell
