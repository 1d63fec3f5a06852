#pragma once
// Failure injection through the byte seam of io/ByteStream.h: sources and
// sinks that fail after N bytes, and a scoped seam that puts them in front of
// the files whose path contains a given name.
#include "io/ByteStream.h"

#include <cstddef>
#include <string>

namespace quarnell::testing {

// Reads like the file until `after` bytes, then fails with FileError
// "Cannot read" naming path.
class FailingSource : public ByteSource {
public:
    FailingSource(std::unique_ptr<ByteSource> inner, std::string path, std::size_t after);
    std::size_t read(char* buffer, std::size_t size) override;

private:
    std::unique_ptr<ByteSource> inner_;
    std::string path_;
    std::size_t left_;
};

// Writes like the file until `after` bytes (the bytes up to there do reach the
// file), then fails with FileError "Cannot write" naming path, as a full disk
// would.
class FailingSink : public ByteSink {
public:
    FailingSink(std::unique_ptr<ByteSink> inner, std::string path, std::size_t after);
    void write(std::string_view bytes) override;
    void sync() override { inner_->sync(); }
    void close() override { inner_->close(); }

private:
    std::unique_ptr<ByteSink> inner_;
    std::string path_;
    std::size_t left_;
};

// Sets a seam for its lifetime and removes it at the end.
class ScopedSeam {
public:
    explicit ScopedSeam(IoSeam seam) { setIoSeam(std::move(seam)); }
    ~ScopedSeam() { setIoSeam({}); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;
};

// The seam that makes reads of the files whose path contains name fail after
// `after` bytes.
IoSeam failReadsOf(const std::string& name, std::size_t after = 0);
// The seam that makes writes of the files whose path contains name fail after
// `after` bytes.
IoSeam failWritesOf(const std::string& name, std::size_t after = 0);

}  // namespace quarnell::testing
