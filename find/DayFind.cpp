#include "find/DayFind.h"

#include "find/TextMatch.h"
#include "io/ByteStream.h"
#include "io/FileError.h"
#include "io/TextFile.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

namespace quarnell {

namespace {

constexpr char kTextEnd = '\x1A';
constexpr std::size_t kReadBlock = 1 << 16;

// Reads the whole file into buffer, which only grows (it is kept between
// files, so it is allocated a few times in a whole search); returns the size.
std::size_t readWhole(const std::string& path, std::string& buffer) {
    const auto source = openFileSource(path);
    std::size_t size = 0;
    for (;;) {
        if (buffer.size() < size + kReadBlock) buffer.resize(std::max(buffer.size() * 2, size + kReadBlock));
        const std::size_t n = source->read(buffer.data() + size, buffer.size() - size);
        if (n == 0) break;
        size += n;
    }
    return size;
}

struct Match {
    std::size_t at;
    std::size_t length;
    std::size_t needle;
};

// The line around byte `at` of text: [begin, end) without its LF and CRs.
std::string lineText(std::string_view text, std::size_t begin) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string line;
    line.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        if (text[i] != '\r') line += text[i];
    return line;
}

// The hits of one report's bytes (original) and its folded copy.
void collectHits(const std::string& tag, std::string_view original, std::string_view folded,
                 const std::vector<TextMatch>& matches, bool firstHitOnly, std::vector<DayHit>& hits) {
    std::vector<Match> found;
    for (std::size_t n = 0; n < matches.size(); ++n) {
        const TextMatch& match = matches[n];
        for (std::size_t at = match.findFolded(folded); at != std::string_view::npos;
             at = match.findFolded(folded, at + match.size())) {
            found.push_back({at, match.size(), n});
            if (firstHitOnly) break;
        }
    }
    if (found.empty()) return;
    std::sort(found.begin(), found.end(), [](const Match& a, const Match& b) { return a.at < b.at; });
    // Lines counted once, front to back, from one match to the next.
    std::size_t lineNumber = 1;
    std::size_t lineBegin = 0;
    std::size_t counted = 0;
    std::size_t lastLine = 0;
    for (const Match& m : found) {
        for (const char* p;
             counted < m.at && (p = static_cast<const char*>(std::memchr(original.data() + counted, '\n',
                                                                         m.at - counted))) != nullptr;) {
            ++lineNumber;
            counted = static_cast<std::size_t>(p - original.data()) + 1;
            lineBegin = counted;
        }
        counted = m.at;
        if (lineNumber == lastLine) continue;  // one hit per line, at its first match
        lastLine = lineNumber;
        std::size_t column = 0;
        for (std::size_t i = lineBegin; i < m.at; ++i) column += original[i] != '\r';
        hits.push_back({tag, lineNumber, column, m.length, m.needle, lineText(original, lineBegin)});
        if (firstHitOnly) return;
    }
}

}  // namespace

std::vector<std::string> reportsOfList(const std::vector<std::string>& entryTexts) {
    std::vector<std::string> tags;
    std::set<std::string> seen;
    for (const std::string& text : entryTexts)
        if (!text.empty() && seen.insert(text).second) tags.push_back(text);
    return tags;
}

DayFindResult findInDay(const std::string& baseFolder, const std::vector<std::string>& tags,
                        const std::vector<std::string>& needles, const FindProgress& progress,
                        bool firstHitOnly) {
    DayFindResult result;
    std::vector<TextMatch> matches;
    matches.reserve(needles.size());
    bool accented = false;
    for (const std::string& needle : needles) {
        matches.emplace_back(needle);
        accented = accented || matches.back().accented();
    }
    const bool any =
        std::any_of(matches.begin(), matches.end(), [](const TextMatch& m) { return !m.empty(); });
    std::string original;
    std::string folded;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (progress && !progress(i, tags.size())) {
            result.cancelled = true;
            return result;
        }
        if (!any) continue;
        const std::string path = baseFolder + tags[i];
        // A report that is gone, or no plain file, is passed over. Whether it
        // is gets asked only when the reading fails: a call less for every report.
        std::size_t size = 0;
        try {
            size = readWhole(path, original);
        } catch (const FileError&) {
            if (!fileExists(path)) continue;
            throw;
        }
        if (const void* end = std::memchr(original.data(), kTextEnd, size))
            size = static_cast<std::size_t>(static_cast<const char*>(end) - original.data());
        if (folded.size() < size) folded.resize(original.size());
        foldInto(original.data(), folded.data(), size, accented);
        collectHits(tags[i], std::string_view(original.data(), size), std::string_view(folded.data(), size),
                    matches, firstHitOnly, result.hits);
    }
    if (progress) progress(tags.size(), tags.size());
    return result;
}

}  // namespace quarnell
