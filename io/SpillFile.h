#pragma once
// A temporary file of ours for what a long job would otherwise hold in
// memory: made in the temporary folder as a draft is (exclusively, never
// through a link, for this user alone, locked while it lives; see
// io/DraftFile.h), appended to, read back at any offset, and removed when the
// object goes. A run that dies leaves it to the next start's removal of stale
// drafts.
#include "io/ByteStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quarnell {

class SpillFile {
public:
    // folder ends with "/". Throws FileError "Cannot create" naming the file.
    static std::unique_ptr<SpillFile> create(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    const std::string& path() const { return path_; }
    // The bytes appended so far.
    std::uint64_t size() const { return size_; }
    // Adds bytes at the end (through a buffer of its own). Throws FileError.
    void append(std::string_view bytes);
    // The count bytes from offset on, which must have been appended. Throws
    // FileError "Cannot read" naming the file.
    std::string read(std::uint64_t offset, std::size_t count) const;

private:
    SpillFile(std::string path, platform::ProcessLock hold, std::unique_ptr<ByteSink> sink,
              platform::File reader);
    void flush() const;

    std::string path_;
    platform::ProcessLock hold_;
    mutable std::unique_ptr<ByteSink> sink_;
    mutable platform::File reader_;
    mutable std::string pending_;  // appended, not yet written
    std::uint64_t size_ = 0;
};

}  // namespace quarnell
