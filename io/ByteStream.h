#pragma once
// The byte seam of the program: every file is read through a ByteSource and
// written through a ByteSink. The path functions of io/ (LineReader,
// LineWriter, SafeFileWriter, readAllBytes) are thin wrappers that open file
// sources and sinks here, so a test can put its own in between (IoSeam): a sink
// that fails after N bytes, or a step counter that ends the process at the Nth
// write or rename. The program itself never sets a seam.
#include "platform/Platform.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quarnell {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes into buffer and returns how many; 0 only at the
    // end of the file. Throws FileError naming the file.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;  // closes quietly when close() was not called
    // Writes all of bytes. Throws FileError naming the file.
    virtual void write(std::string_view bytes) = 0;
    // Puts everything written so far on the disk (fsync). Throws FileError.
    virtual void sync() = 0;
    // Throws FileError when the close reports a failure.
    virtual void close() = 0;
};

// Opens an existing plain file for reading; a FIFO or device at the name is
// refused, never waited on. Throws FileError "Cannot open".
std::unique_ptr<ByteSource> openFileSource(const std::string& path);

// Creates path as a new file of this program (platform::createNew): whatever
// stands at the name (a stale file, a planted symbolic or hard link) is removed
// first, and the file is made exclusively without following links, so the
// bytes never go anywhere but into a file this call made. mode is masked by the
// umask as usual. Throws FileError "Cannot create" naming path (also for a
// folder at the name).
std::unique_ptr<ByteSink> createFileSink(const std::string& path, unsigned mode = 0666);

// The sink over a file the caller has just created (platform::createHeldFile),
// behind the test seam like every sink.
std::unique_ptr<ByteSink> fileSink(platform::File file, const std::string& path);

// Puts the entries of the folder holding path (its last rename) on the disk.
// Best effort: file systems that cannot sync a folder are not an error.
void syncFolderOf(const std::string& path);

// The steps a seam sees, each before it happens.
enum class IoStep { Create, Write, Sync, Rename, Remove };

// For tests only. source and sink may wrap every source and sink the io layer
// opens; step is called before every step of IoStep (it may throw FileError to
// make the step fail, or end the process). Empty members change nothing.
struct IoSeam {
    std::function<std::unique_ptr<ByteSource>(std::unique_ptr<ByteSource>, const std::string& path)> source;
    std::function<std::unique_ptr<ByteSink>(std::unique_ptr<ByteSink>, const std::string& path)> sink;
    std::function<void(IoStep, const std::string& path)> step;
};
void setIoSeam(IoSeam seam);  // IoSeam{} removes it
// Calls the seam's step hook, if any (for io's own path functions).
void ioStep(IoStep step, const std::string& path);

}  // namespace quarnell
