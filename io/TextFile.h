#pragma once
// Text files of the program: 8-bit code page 437 bytes, never converted.
// Reading: a line ends at LF; every CR is dropped (a CR before LF and a lone
// CR alike); the byte 26 (Ctrl-Z) ends the text. Writing: every line ends with
// CR LF. All failures throw FileError naming the file. Every file is read and
// written through the byte seam of io/ByteStream.h; every file written is
// created anew (createFileSink), never opened through whatever stood there.
#include "io/ByteStream.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

bool fileExists(const std::string& path);          // a regular file (not a folder)
void removeFile(const std::string& path);          // throws FileError on failure
void removeFileIfExists(const std::string& path);  // no error when absent
// Whether a written file is put on the disk before it counts as written. The
// files the user cannot get back (the day text, settings, counter, archives,
// rescaled reports) are Durable; files the program rebuilds (report files and
// twins, help texts, print files) need not be.
enum class Durability { Rebuildable, Durable };

// Replaces `to`; Durable also syncs the folder afterwards, so that the rename
// itself survives a power cut.
void renameFile(const std::string& from, const std::string& to,
                Durability durability = Durability::Rebuildable);

// Gives the file `existing` the second name `name` (a hard link), after
// removing whatever stood at `name`. False when the file system cannot (the
// caller then writes a copy); nothing stands at `name` then. Throws FileError
// when what stood at `name` cannot be removed.
bool linkFile(const std::string& existing, const std::string& name);

// Streams the lines of one text file; holds one buffer, never the whole file.
class LineReader {
public:
    explicit LineReader(const std::string& path);  // throws FileError when it cannot open
    // Reads from source; path only names it in messages.
    LineReader(std::unique_ptr<ByteSource> source, std::string path);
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
    std::unique_ptr<ByteSource> source_;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t len_ = 0;
    bool ended_ = false;
};

// Writes a file, each line ended by CR LF. The file is created anew at once
// (createFileSink: a stale file or a planted link at the name is removed).
class LineWriter {
public:
    // Throws FileError when it cannot create; mode as for createFileSink.
    explicit LineWriter(const std::string& path, unsigned mode = 0666);
    // Writes into sink; path only names it in messages.
    LineWriter(std::unique_ptr<ByteSink> sink, std::string path);
    ~LineWriter();  // closes quietly if close() was not called
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void writeLine(std::string_view line);  // line + CR LF
    void writeRaw(std::string_view bytes);  // bytes as they are
    // Writes out what is buffered (Durable: and puts it on the disk), then
    // closes. Throws FileError on failure.
    void close(Durability durability = Durability::Rebuildable);
    const std::string& path() const { return path_; }

private:
    void flush();
    std::string path_;
    std::unique_ptr<ByteSink> sink_;
    std::string buffer_;
};

// Replaces a file safely: everything is written to "<path>.part" beside the
// target (created anew, so a link planted at that name is never followed), and
// commit() renames it over the target only once it is complete; a Durable file
// is put on the disk before the rename and its folder after it. If the writer
// is destroyed without commit(), the part file is removed and the target is
// untouched. Errors name the target file, the one the user knows.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const std::string& path, Durability durability = Durability::Durable,
                            unsigned mode = 0666);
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
    Durability durability_;
    std::unique_ptr<LineWriter> writer_;
    bool committed_ = false;
};

// Convenience: all lines of a text file (for small files: settings, schedule, help).
std::vector<std::string> readAllLines(const std::string& path);
// Convenience: the whole file as bytes, unchanged.
std::string readAllBytes(const std::string& path);
// Writes bytes to path through SafeFileWriter.
void writeAllBytesSafely(const std::string& path, std::string_view bytes,
                         Durability durability = Durability::Durable);

}  // namespace quarnell
