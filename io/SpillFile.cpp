#include "io/SpillFile.h"

#include "io/DraftFile.h"
#include "io/FileError.h"

namespace quarnell {

namespace {
// Appends reach the file in pieces of this size.
constexpr std::size_t kPieceSize = 64 * 1024;
}  // namespace

SpillFile::SpillFile(std::string path, platform::ProcessLock hold, std::unique_ptr<ByteSink> sink,
                     platform::File reader)
    : path_(std::move(path)), hold_(std::move(hold)), sink_(std::move(sink)), reader_(std::move(reader)) {}

std::unique_ptr<SpillFile> SpillFile::create(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix) {
    platform::File file;
    platform::ProcessLock hold;
    std::string path = createDraft(folder, prefix, suffix, file, hold);
    std::unique_ptr<ByteSink> sink = fileSink(std::move(file), path);
    // The name is ours alone: made exclusively in a folder where no one else
    // may move or remove it, and locked.
    platform::File reader;
    if (const platform::Status opened = platform::openForReading(path, reader); !opened.ok()) {
        sink.reset();
        platform::remove(path);
        throwFileError("Cannot open", path, opened.reason());
    }
    return std::unique_ptr<SpillFile>(
        new SpillFile(std::move(path), std::move(hold), std::move(sink), std::move(reader)));
}

SpillFile::~SpillFile() {
    sink_.reset();
    reader_.close();
    platform::remove(path_);  // a failure leaves it to the start's removal of stale drafts
}

void SpillFile::append(std::string_view bytes) {
    pending_.append(bytes);
    size_ += bytes.size();
    if (pending_.size() >= kPieceSize) flush();
}

void SpillFile::flush() const {
    if (pending_.empty()) return;
    if (!sink_) throwFileError("Cannot write", path_, "an earlier write failed");
    try {
        sink_->write(pending_);
    } catch (...) {
        sink_.reset();  // what follows would land at the wrong offset
        throw;
    }
    pending_.clear();
}

std::string SpillFile::read(std::uint64_t offset, std::size_t count) const {
    if (offset > size_ || count > size_ - offset) throwFileError("Cannot read", path_, "past its end");
    flush();
    std::string bytes(count, '\0');
    for (std::size_t done = 0; done < count;) {
        std::size_t got = 0;
        const platform::Status status = reader_.readAt(offset + done, bytes.data() + done, count - done, got);
        if (!status.ok()) throwFileError("Cannot read", path_, status.reason());
        if (got == 0) throwFileError("Cannot read", path_, "it is shorter than was written");
        done += got;
    }
    return bytes;
}

}  // namespace quarnell
