/*
 * Gives fuzz runs a folder of their own, a way to cut the input into fields, and plain models of
 * the line and page rules to hold results against. The folder is made for the first instance()
 * call, emptied by clear() and removed at exit. For layouts, modelPages turns print bytes into
 * pages, printedLines flattens them to the lines that show, and checkColumns measures the placed
 * lines against that list, index by index.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace quarnell::fuzz {

namespace fs = std::filesystem;

// Aborting, rather than throwing, ends the run at once with a signal that libFuzzer reports as a
// crash. The detail is printed with a length because a string_view need not end in a zero byte.
void fail(const char* what, std::string_view detail) {
    if (detail.empty())
        std::fprintf(stderr, "property failed: %s\n", what);
    else
        std::fprintf(stderr, "property failed: %s: %.*s\n", what, static_cast<int>(detail.size()),
                     detail.data());
    std::fflush(stderr);
    std::abort();
}

namespace {
constexpr std::string_view kFolderPrefix = "quarnell-fuzz-";

// Removes the folders of earlier runs that ended without cleaning up (a crash,
// a kill): their names hold the process id, which no longer runs.
void removeLeftFolders(const fs::path& base) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0) continue;
        // strtol stops at the dash after the number: "quarnell-fuzz-1234-" and its suffix give
        // 1234. A name without a number gives 0, which must not reach kill, where 0 means the
        // whole process group.
        const long pid = std::strtol(name.c_str() + kFolderPrefix.size(), nullptr, 10);
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
        // gone; EPERM means it runs under another user, so that folder stays.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ec);
    }
}
}  // namespace

FuzzFolder::FuzzFolder() {
    // In memory where the machine offers it: on a disk file system a rename
    // over an existing file may start a flush, and runs become a hundred
    // times slower.
    const fs::path shm = "/dev/shm";
    const fs::path base = ::access(shm.c_str(), W_OK | X_OK) == 0 ? shm : fs::temp_directory_path();
    removeLeftFolders(base);
    std::string pattern =
        (base / (std::string(kFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp writes the chosen suffix over the X's in pattern, which afterwards holds the real
    // folder name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
}

FuzzFolder& FuzzFolder::instance() {
    // Destroyed at exit (libFuzzer ends its runs with exit()): the folder goes with it.
    struct Owner {
        FuzzFolder folder;
        ~Owner() {
            std::error_code ec;
            fs::remove_all(folder.path(), ec);
        }
    };
    static Owner owner;
    return owner.folder;
}

void FuzzFolder::clear() const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, ec)) {
        // A folder without owner write permission could not be emptied, so the permissions are
        // restored before the removal.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(entry.path(), ec);
    }
}

std::string FuzzFolder::makeFolder(const std::string& name) const {
    fs::create_directory(path_ + name);
    return path_ + name + "/";
}

void FuzzFolder::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write the input file", path_ + name);
}

std::string FuzzFolder::read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FuzzFolder::entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// The end byte is consumed but not returned: "ab|c" cut at '|' gives "ab", then "c", then empty
// views. The views point into the input bytes and hold no copy.
std::string_view FuzzInput::until(char end) {
    const std::string_view left(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
    const std::size_t at = left.find(end);
    if (at == std::string_view::npos) {
        pos_ = size_;
        return left;
    }
    pos_ += at + 1;
    return left.substr(0, at);
}

std::vector<std::string> textLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final LF opens no further line: "a\nb\n" gives two lines, while "a\n\n" gives "a" and an
    // empty one.
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::string line;
        for (std::size_t i = start; i < end; ++i)
            if (bytes[i] != '\r') line += bytes[i];
        lines.push_back(std::move(line));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

std::vector<StoredPage> modelPages(std::string_view prn, ReadMode mode) {
    std::vector<StoredPage> pages;
    StoredPage page;
    std::string line;
    bool pageOpen = false;  // a byte since the last page end
    bool lineOpen = false;  // a byte since the last line or page end
    for (const char c : prn) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x0C || (mode == ReadMode::Canvas && byte == 0x02)) {
            // Text not yet ended by CR is dropped at a page end but kept at the end of the input:
            // "a", CR, "b", form feed, "c" gives the pages {"a"} and {"c"}.
            pages.push_back(page);
            page.clear();
            line.clear();
            pageOpen = lineOpen = false;
            continue;
        }
        // An LF adds no text but still opens a line, so input ending in CR LF leaves an empty last
        // line on its page.
        pageOpen = lineOpen = true;
        if (byte == '\r') {
            page.push_back(line);
            line.clear();
            lineOpen = false;
        } else if (byte != '\n' && line.size() < 80) {
            line += mode == ReadMode::Canvas ? canvasChar(byte) : c;
        }
    }
    if (lineOpen) page.push_back(line);
    if (pageOpen) pages.push_back(page);
    return pages;
}

std::vector<PrintedLine> printedLines(std::string_view prn, ReadMode mode, std::size_t fewestLines) {
    std::vector<PrintedLine> lines;
    for (const StoredPage& page : modelPages(prn, mode)) {
        // Blank lines count here too, as the page is measured before they are taken out.
        if (page.size() < fewestLines) continue;
        bool first = true;
        bool gap = false;
        for (const std::string& line : page) {
            const bool blank = std::all_of(line.begin(), line.end(),
                                           [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
            if (blank) {
                // Blank lines above the first text of a page leave no gap, and several in a row
                // make just one. Those at the page's foot are forgotten, since gap starts anew
                // with each page.
                gap = !first;
                continue;
            }
            lines.push_back({line, gap});
            first = gap = false;
        }
    }
    return lines;
}

void checkColumns(const std::vector<PlacedLine>& placed, const std::vector<PrintedLine>& printed) {
    // This has to come first, because the loop uses one index for both lists.
    check(placed.size() == printed.size(), "every printed line is placed once");
    int step = 0;  // of the current column; 0 until its second line
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PlacedLine& at = placed[i];
        const bool continues = i > 0 && placed[i - 1].sheet == at.sheet && placed[i - 1].x == at.x;
        if (!continues) {
            check(at.y == placed[0].y, "every column starts at the top of its sheet", printed[i].text);
            step = 0;
            continue;
        }
        const int down = at.y - placed[i - 1].y;
        check(down > 0, "a line goes below the line before it in its column", printed[i].text);
        const int lines = printed[i].afterGap ? 2 : 1;  // a blank gap is one line high
        // The first distance in a column sets its step: 24 across a gap gives 12, and later lines
        // must then stand 12 apart, or 24 across a gap. An odd distance across a gap leaves step
        // at 0, so the check below fails.
        if (step == 0 && down % lines == 0) step = down / lines;
        check(down == lines * step, "lines stand one step apart, two across a blank gap", printed[i].text);
    }
}

}  // namespace quarnell::fuzz
