#pragma once
// Shared helpers of the fuzz targets: a private folder per process for the
// core's path functions, a reader that takes a few option bytes off the front
// of an input, and the check that stops a run with a message when a property
// does not hold.
#include "print/PageReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell::fuzz {

// Prints "property failed: <what>: <detail>" and aborts, so that libFuzzer
// keeps the input.
[[noreturn]] void fail(const char* what, std::string_view detail = {});

// Takes a plain text, so that a check that holds costs no string.
inline void check(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds) fail(what, detail);
}

// A fresh folder made with mkdtemp on first use (in /dev/shm when there is
// one, named with the process id), emptied by clear() and removed when the
// process exits; the folders of runs that crashed are removed by the next. Paths end with "/" like the base folder.
class FuzzFolder {
public:
    static FuzzFolder& instance();

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }
    // Removes everything inside the folder (sub-folders too).
    void clear() const;
    // Creates the sub-folder `name` (empty after clear()).
    std::string makeFolder(const std::string& name) const;
    void write(const std::string& name, std::string_view bytes) const;
    // The file's bytes; "" when it is missing.
    std::string read(const std::string& name) const;
    // Names of the entries directly in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    FuzzFolder();
    std::string path_;
};

// The front of an input as option values, the rest as the data. Reading past
// the end gives zeros, so every input has all its options.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t u16() {
        const unsigned low = byte();
        return static_cast<std::uint16_t>(low | (static_cast<unsigned>(byte()) << 8));
    }
    // The bytes up to the next `end` byte (which is consumed), or up to the end.
    std::string_view until(char end);
    std::string_view rest() {
        const std::string_view left(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
        pos_ = size_;
        return left;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The lines of a text the way the program reads text files (a line ends at LF,
// every CR is dropped, the byte 26 ends the text); the ground truth the
// targets compare file contents with.
std::vector<std::string> textLines(std::string_view bytes);

// The non-blank lines of the print file at prnPath, in order, as the page
// reader gives them in `mode`, of the pages of at least fewestLines lines:
// what a renderer must put on paper.
std::vector<std::string> printedLines(const std::string& prnPath, ReadMode mode, std::size_t fewestLines);

}  // namespace quarnell::fuzz
