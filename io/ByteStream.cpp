/*
 * Opens and creates files through the platform layer, turns a failed status into a FileError that
 * carries the path, and lets the installed seam wrap the result. openFileSource and fileSink build
 * the plain source or sink first and then hand it to the seam, so a wrapper sits outside the real
 * file. createFileSink ends in fileSink, so a new file passes the seam's sink hook once. They
 * share one process-wide IoSeam, looked up afresh at each call.
 */
#include "io/ByteStream.h"

#include "io/FileError.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace quarnell {

namespace {
// The static is built on first use, so it is ready whatever the order of static initialisation.
IoSeam& seam() {
    static IoSeam current;
    return current;
}

class FileSource : public ByteSource {
public:
    FileSource(platform::File file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t got = 0;
        const platform::Status status = file_.read(buffer, size, got);
        if (!status.ok()) throwFileError("Cannot read", path_, status.reason());
        return got;
    }

private:
    platform::File file_;
    std::string path_;
};

class FileSink : public ByteSink {
public:
    FileSink(platform::File file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
    void write(std::string_view bytes) override {
        // The hook runs before the bytes go out, so when it throws, this call has written nothing.
        ioStep(IoStep::Write, path_);
        const platform::Status status = file_.write(bytes);
        if (!status.ok()) throwFileError("Cannot write", path_, status.reason());
    }
    void sync() override {
        ioStep(IoStep::Sync, path_);
        const platform::Status status = file_.sync();
        if (!status.ok()) throwFileError("Cannot write", path_, status.reason());
    }
    void close() override {
        // Closing is no IoStep, so the step hook does not hear of it.
        const platform::Status status = file_.close();
        if (!status.ok()) throwFileError("Cannot close", path_, status.reason());
    }

private:
    platform::File file_;
    std::string path_;
};
}  // namespace

std::unique_ptr<ByteSource> openFileSource(const std::string& path) {
    platform::File file;
    const platform::Status status = platform::openForReading(path, file);
    if (!status.ok()) throwFileError("Cannot open", path, status.reason());
    std::unique_ptr<ByteSource> source = std::make_unique<FileSource>(std::move(file), path);
    if (seam().source) source = seam().source(std::move(source), path);
    return source;
}

std::unique_ptr<ByteSink> createFileSink(const std::string& path, unsigned mode) {
    ioStep(IoStep::Create, path);
    platform::File file;
    const platform::Status status = platform::createNew(path, mode, file);
    if (!status.ok()) throwFileError("Cannot create", path, status.reason());
    return fileSink(std::move(file), path);
}

std::unique_ptr<ByteSink> fileSink(platform::File file, const std::string& path) {
    std::unique_ptr<ByteSink> sink = std::make_unique<FileSink>(std::move(file), path);
    if (seam().sink) sink = seam().sink(std::move(sink), path);
    return sink;
}

void syncFolderOf(const std::string& path) {
    // The hook is given the folder, not the file whose path came in.
    ioStep(IoStep::Sync, platform::folderOf(path));
    platform::syncFolderOf(path);
}

void setIoSeam(IoSeam next) {
    seam() = std::move(next);
}

void ioStep(IoStep step, const std::string& path) {
    if (seam().step) seam().step(step, path);
}

}  // namespace quarnell
