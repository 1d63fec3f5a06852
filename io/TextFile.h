#pragma once
// Text files of the program: 8-bit code page 437 bytes, never converted.
// Reading: a line ends at LF; every CR is dropped (a CR before LF and a lone
// CR alike); the byte 26 (Ctrl-Z) ends the text. Writing: every line ends with
// CR LF. All failures throw FileError naming the file.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

bool fileExists(const std::string& path);                         // a regular file (not a folder)
void removeFile(const std::string& path);                         // throws FileError on failure
void removeFileIfExists(const std::string& path);                 // no error when absent
void renameFile(const std::string& from, const std::string& to);  // replaces `to`

// Streams the lines of one text file; holds one buffer, never the whole file.
class LineReader {
public:
    explicit LineReader(const std::string& path);  // throws FileError when it cannot open
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Reads the next line (without its end) into `line`; false at the end of
    // the text (end of file or Ctrl-Z).
    bool next(std::string& line);
    const std::string& path() const { return path_; }

private:
    bool fill();
    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t len_ = 0;
    bool ended_ = false;
};

// Writes a file, each line ended by CR LF. Created (or emptied) at once.
class LineWriter {
public:
    explicit LineWriter(const std::string& path);  // throws FileError when it cannot create
    ~LineWriter();                                 // closes quietly if close() was not called
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void writeLine(std::string_view line);  // line + CR LF
    void writeRaw(std::string_view bytes);  // bytes as they are
    void close();                           // flushes; throws FileError on failure
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

// Replaces a file safely: everything is written to "<path>.part" beside the
// target, and commit() renames it over the target only once it is complete.
// If the writer is destroyed without commit(), the part file is removed and the
// target is untouched. Errors name the target file, the one the user knows.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const std::string& path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void writeLine(std::string_view line);
    void writeRaw(std::string_view bytes);
    void commit();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string partPath_;
    std::unique_ptr<LineWriter> writer_;
    bool committed_ = false;
};

// Convenience: all lines of a text file (for small files: settings, schedule, help).
std::vector<std::string> readAllLines(const std::string& path);
// Convenience: the whole file as bytes, unchanged.
std::string readAllBytes(const std::string& path);
// Writes bytes to path through SafeFileWriter.
void writeAllBytesSafely(const std::string& path, std::string_view bytes);

}  // namespace quarnell
