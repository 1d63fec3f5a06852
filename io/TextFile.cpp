/*
 * Reads and writes files through one buffer per object. LineReader refills its buffer and has
 * scanLine cut lines out of it, while LineWriter gathers small pieces and hands large ones
 * straight to its sink. Bytes still in a LineWriter's buffer reach the sink only through a flush,
 * so its output is complete only after close(). SafeFileWriter runs a LineWriter on a part file
 * and moves that over the target in commit().
 */
#include "io/TextFile.h"

#include "io/FileError.h"
#include "io/Lines.h"

#include "platform/Platform.h"

namespace quarnell {

namespace {
constexpr size_t kBufferSize = 1 << 16;
// Pieces from this size on go to the sink as they are, not through the buffer.
constexpr size_t kDirectWrite = 1 << 13;
}  // namespace

bool fileExists(const std::string& path) {
    return platform::entryKind(path) == platform::EntryKind::File;
}

void removeFile(const std::string& path) {
    ioStep(IoStep::Remove, path);
    const platform::Status status = platform::remove(path);
    if (!status.ok()) throwFileError("Cannot delete", path, status.reason());
}

void removeFileIfExists(const std::string& path) {
    if (fileExists(path)) removeFile(path);
}

void renameFile(const std::string& from, const std::string& to, Durability durability) {
    ioStep(IoStep::Rename, to);
    const platform::Status status = platform::replace(from, to);
    if (!status.ok()) throwFileError("Cannot rename", from, status.reason());
    if (durability == Durability::Durable) syncFolderOf(to);
}

bool linkFile(const std::string& existing, const std::string& name) {
    ioStep(IoStep::Create, name);
    // Looks at the name itself, not at what a link there points to, so that a link is cleared away
    // too and its target is left alone.
    if (platform::entryKind(name, platform::Links::DoNotFollow) != platform::EntryKind::None) {
        const platform::Status removed = platform::remove(name);
        if (!removed.ok()) throwFileError("Cannot create", name, removed.reason());
    }
    // A refusal here is an ordinary answer for the caller, not an error to throw.
    return platform::addName(existing, name).ok();
}

LineReader::LineReader(const std::string& path) : LineReader(openFileSource(path), path) {}

LineReader::LineReader(std::unique_ptr<ByteSource> source, std::string path)
    : path_(std::move(path)), source_(std::move(source)), buffer_(kBufferSize) {}

LineReader::~LineReader() = default;

// Overwrites the buffer, so it may be called only when pos_ has reached len_. Once ended_ is set
// it stays set, and the source is not read again.
bool LineReader::fill() {
    if (ended_) return false;
    len_ = source_->read(buffer_.data(), buffer_.size());
    pos_ = 0;
    if (len_ == 0) {
        ended_ = true;
        return false;
    }
    return true;
}

bool LineReader::next(std::string& line) {
    line.clear();
    // Tells a last line without LF from the plain end: with "ab" left and no LF, one call gives
    // "ab" and true, the next gives false.
    bool any = false;
    for (;;) {
        if (pos_ >= len_ && !fill()) return any;
        // A line can run across several refills. Each scan adds its part to line, which is
        // therefore cleared only once, at the start.
        const LineScan scan = scanLine(std::string_view(buffer_.data() + pos_, len_ - pos_), line);
        any = any || scan.length > 0;
        switch (scan.end) {
            case LineEnd::LineFeed: pos_ += scan.length + 1; return true;
            case LineEnd::TextEnd:
                // Drops the rest of the buffer as well, so that a later call finds nothing behind
                // the Ctrl-Z.
                ended_ = true;
                pos_ = len_ = 0;
                return any;
            case LineEnd::More: pos_ = len_; break;
        }
    }
}

LineWriter::LineWriter(const std::string& path, unsigned mode)
    : LineWriter(createFileSink(path, mode), path) {}

LineWriter::LineWriter(std::unique_ptr<ByteSink> sink, std::string path)
    : path_(std::move(path)), sink_(std::move(sink)) {
    buffer_.reserve(kBufferSize);
}

LineWriter::~LineWriter() = default;

void LineWriter::flush() {
    if (buffer_.empty()) return;
    // Emptied also after a failure: nothing is written twice.
    try {
        sink_->write(buffer_);
    } catch (...) {
        buffer_.clear();
        throw;
    }
    buffer_.clear();
}

void LineWriter::writeRaw(std::string_view bytes) {
    if (!sink_) throwFileError("Cannot write", path_, "the file is already closed");
    // Earlier bytes go out before a large piece, which keeps the order. With 65,530 bytes
    // buffered, a piece of 10 would make 65,540, more than 65,536, so the buffer is emptied first
    // and then holds just those 10.
    if (buffer_.size() + bytes.size() > kBufferSize || bytes.size() >= kDirectWrite) flush();
    if (bytes.size() >= kDirectWrite) {
        sink_->write(bytes);
    } else {
        buffer_.append(bytes);
    }
}

void LineWriter::writeLine(std::string_view line) {
    writeRaw(line);
    writeRaw("\r\n");
}

void LineWriter::close(Durability durability) {
    if (!sink_) return;
    flush();
    if (durability == Durability::Durable) sink_->sync();
    // Taken out of sink_ before closing: even if the close throws, a second close() returns at
    // once and a later write is refused.
    const std::unique_ptr<ByteSink> sink = std::move(sink_);
    sink->close();
}

SafeFileWriter::SafeFileWriter(const std::string& path, Durability durability, unsigned mode)
    : path_(path), partPath_(path + ".part"), durability_(durability) {
    try {
        writer_ = std::make_unique<LineWriter>(partPath_, mode);
    } catch (const FileError& e) {
        throwFileError("Cannot create", path_, e.reason());
    }
}

void SafeFileWriter::writeLine(std::string_view line) {
    try {
        writer_->writeLine(line);
    } catch (const FileError& e) {
        throwFileError("Cannot write", path_, e.reason());
    }
}

void SafeFileWriter::writeRaw(std::string_view bytes) {
    try {
        writer_->writeRaw(bytes);
    } catch (const FileError& e) {
        throwFileError("Cannot write", path_, e.reason());
    }
}

SafeFileWriter::~SafeFileWriter() {
    if (!committed_) {
        // Closes the part file first, as Windows can refuse to remove an open one. The status of
        // the removal is dropped because a destructor must not throw.
        writer_.reset();
        static_cast<void>(platform::remove(partPath_));
    }
}

void SafeFileWriter::commit() {
    try {
        // The part file must be complete and closed before it takes the target's name. committed_
        // is set only after both steps, so a failure leaves the part file to the destructor.
        writer_->close(durability_);
        renameFile(partPath_, path_, durability_);
    } catch (const FileError& e) {
        throwFileError("Cannot write", path_, e.reason());
    }
    committed_ = true;
}

std::vector<std::string> readAllLines(const std::string& path) {
    LineReader reader(path);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    return lines;
}

std::string readAllBytes(const std::string& path) {
    std::unique_ptr<ByteSource> source = openFileSource(path);
    std::string bytes;
    std::vector<char> buf(kBufferSize);
    size_t n = 0;
    while ((n = source->read(buf.data(), buf.size())) > 0) bytes.append(buf.data(), n);
    return bytes;
}

void writeAllBytesSafely(const std::string& path, std::string_view bytes, Durability durability) {
    SafeFileWriter writer(path, durability);
    writer.writeRaw(bytes);
    writer.commit();
}

}  // namespace quarnell
