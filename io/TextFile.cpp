#include "io/TextFile.h"

#include "io/FileError.h"
#include "io/Lines.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnell {

namespace {
constexpr size_t kBufferSize = 1 << 16;
}  // namespace

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void removeFile(const std::string& path) {
    if (std::remove(path.c_str()) != 0) throwFileError("Cannot delete", path);
}

void removeFileIfExists(const std::string& path) {
    if (fileExists(path)) removeFile(path);
}

void renameFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) throwFileError("Cannot rename", from);
}

LineReader::LineReader(const std::string& path) : path_(path), buffer_(kBufferSize) {
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) throwFileError("Cannot open", path);
}

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::fill() {
    if (ended_) return false;
    len_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    pos_ = 0;
    if (len_ == 0) {
        if (std::ferror(file_)) throwFileError("Cannot read", path_);
        ended_ = true;
        return false;
    }
    return true;
}

bool LineReader::next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (pos_ >= len_ && !fill()) return any;
        const LineScan scan = scanLine(std::string_view(buffer_.data() + pos_, len_ - pos_), line);
        any = any || scan.length > 0;
        switch (scan.end) {
            case LineEnd::LineFeed: pos_ += scan.length + 1; return true;
            case LineEnd::TextEnd:
                ended_ = true;
                pos_ = len_ = 0;
                return any;
            case LineEnd::More: pos_ = len_; break;
        }
    }
}

LineWriter::LineWriter(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) throwFileError("Cannot create", path);
    std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
}

LineWriter::~LineWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

void LineWriter::writeRaw(std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throwFileError("Cannot write", path_);
}

void LineWriter::writeLine(std::string_view line) {
    writeRaw(line);
    writeRaw("\r\n");
}

void LineWriter::close() {
    if (file_ == nullptr) return;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fflush(f) != 0) {
        std::fclose(f);
        throwFileError("Cannot write", path_);
    }
    if (std::fclose(f) != 0) throwFileError("Cannot close", path_);
}

SafeFileWriter::SafeFileWriter(const std::string& path) : path_(path), partPath_(path + ".part") {
    try {
        writer_ = std::make_unique<LineWriter>(partPath_);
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
        writer_.reset();
        std::remove(partPath_.c_str());
    }
}

void SafeFileWriter::commit() {
    try {
        writer_->close();
        renameFile(partPath_, path_);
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
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) throwFileError("Cannot open", path);
    std::string bytes;
    char buf[kBufferSize];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) throwFileError("Cannot read", path);
    return bytes;
}

void writeAllBytesSafely(const std::string& path, std::string_view bytes) {
    SafeFileWriter writer(path);
    writer.writeRaw(bytes);
    writer.commit();
}

}  // namespace quarnell
