/*
 * Finds line ends with memchr and copies the bytes before them without their CRs. splitLines calls
 * scanLine on a view that shrinks by one line each time; scanLine appends and does not clear, so
 * its caller empties the string between lines.
 */
#include "io/Lines.h"

#include <cstring>

namespace quarnell {

namespace {
constexpr char kCtrlZ = 26;

void appendWithoutCr(std::string& line, const char* bytes, std::size_t count) {
    while (count > 0) {
        const void* cr = std::memchr(bytes, '\r', count);
        const std::size_t run = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) : count;
        line.append(bytes, run);
        if (cr == nullptr) return;
        // The extra one steps over the CR: "a\rb" appends "a", then "b".
        bytes += run + 1;
        count -= run + 1;
    }
}
}  // namespace

LineScan scanLine(std::string_view bytes, std::string& line) {
    const char* start = bytes.data();
    const void* lf = std::memchr(start, '\n', bytes.size());
    const std::size_t take =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : bytes.size();
    // Only bytes before the LF are searched, so a Ctrl-Z further on waits for its own line.
    if (const void* z = std::memchr(start, kCtrlZ, take); z != nullptr) {
        const auto before = static_cast<std::size_t>(static_cast<const char*>(z) - start);
        appendWithoutCr(line, start, before);
        return {before, LineEnd::TextEnd};
    }
    appendWithoutCr(line, start, take);
    return {take, lf ? LineEnd::LineFeed : LineEnd::More};
}

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    while (!bytes.empty()) {
        const LineScan scan = scanLine(bytes, line);
        if (scan.end != LineEnd::LineFeed) {
            // length counts CRs too: "a\n\r" gives "a" and an empty line, "a\n" only "a".
            if (scan.length > 0) lines.push_back(std::move(line));
            break;
        }
        lines.push_back(std::move(line));
        line.clear();
        bytes.remove_prefix(scan.length + 1);
    }
    return lines;
}

}  // namespace quarnell
