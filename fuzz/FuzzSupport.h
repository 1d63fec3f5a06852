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

// The pages of a print file as the program must read them, worked out here
// byte by byte and apart from print/PageReader, so that a fault there shows:
// a form feed (in canvas mode also the byte 0x02) ends a page and loses the
// text after the page's last CR; a CR ends a line; line feeds are dropped; a
// line keeps its first 80 bytes, canvas mode translating each; the last page
// ends with the file, its text after the last CR kept as a line.
// Each page's lines are held here (PageLines are views).
using StoredPage = std::vector<std::string>;
std::vector<StoredPage> modelPages(std::string_view prn, ReadMode mode);

// A line a renderer must put on paper, and whether a blank line stands
// between it and the line before it on its page.
struct PrintedLine {
    std::string text;
    bool afterGap = false;
};

// The non-blank lines of the print file, in order, of the pages of at least
// fewestLines lines (modelPages).
std::vector<PrintedLine> printedLines(std::string_view prn, ReadMode mode, std::size_t fewestLines);

// Where a renderer put a line: its sheet (or side) and its position there.
struct PlacedLine {
    int sheet = 0;
    int x = 0;
    int y = 0;
};

// The lines of one column (a run of lines drawn one after the other at one x
// of one sheet) stand one line step apart, two across a blank gap, going down
// the sheet, every column starting at the top: no line is printed over
// another or above the one before it, no gap is lost or doubled. placed[i]
// is where printed[i] went.
void checkColumns(const std::vector<PlacedLine>& placed, const std::vector<PrintedLine>& printed);

}  // namespace quarnell::fuzz
