/*
 * Wraps a byte source or sink so that it works normally for a set number of bytes and then throws.
 * The seam makers return hooks that pass a stream through untouched or wrapped, depending on its
 * path.
 */
#include "tests/support/IoFaults.h"

#include "io/FileError.h"

#include <algorithm>

namespace quarnell::testing {

FailingSource::FailingSource(std::unique_ptr<ByteSource> inner, std::string path, std::size_t after)
    : inner_(std::move(inner)), path_(std::move(path)), left_(after) {}

// The fault comes on the call after the budget is spent: with 5 left, a read of 8 asks for 5 and
// the next one throws. A file shorter than the budget never fails.
std::size_t FailingSource::read(char* buffer, std::size_t size) {
    if (left_ == 0) throwFileError("Cannot read", path_, "Input/output error (injected)");
    const std::size_t got = inner_->read(buffer, std::min(size, left_));
    left_ -= got;
    return got;
}

FailingSink::FailingSink(std::unique_ptr<ByteSink> inner, std::string path, std::size_t after)
    : inner_(std::move(inner)), path_(std::move(path)), left_(after) {}

void FailingSink::write(std::string_view bytes) {
    if (bytes.size() <= left_) {
        inner_->write(bytes);
        left_ -= bytes.size();
        return;
    }
    // With 10 left, a piece of 16 gets its first 10 bytes written before the throw.
    inner_->write(bytes.substr(0, left_));
    left_ = 0;
    throwFileError("Cannot write", path_, "No space left on device (injected)");
}

IoSeam failReadsOf(const std::string& name, std::size_t after) {
    IoSeam seam;
    seam.source = [name, after](std::unique_ptr<ByteSource> source, const std::string& path) {
        if (path.find(name) == std::string::npos) return source;
        // Both returns must have the same type for the lambda's type to be deduced.
        return std::unique_ptr<ByteSource>(std::make_unique<FailingSource>(std::move(source), path, after));
    };
    return seam;
}

IoSeam failWritesOf(const std::string& name, std::size_t after) {
    IoSeam seam;
    seam.sink = [name, after](std::unique_ptr<ByteSink> sink, const std::string& path) {
        if (path.find(name) == std::string::npos) return sink;
        return std::unique_ptr<ByteSink>(std::make_unique<FailingSink>(std::move(sink), path, after));
    };
    return seam;
}

}  // namespace quarnell::testing
