/*
 * Finds and removes the entry lines of odds tables within a report's lines, without touching
 * files. Both findCandidates and removeEntries feed each line in order to an OddsTableWalk, which
 * tells headers, entries, marked and closing lines apart, so they agree on what an entry is. Both
 * match against or alongside a key with the odds blanked out, which keeps a line recognisable
 * after its odds change. Removal holds a table back until it ends, because the surviving entries
 * can be rescaled only once all of them are known.
 */
#include "scratch/ScratchLines.h"

#include "find/TextMatch.h"
#include "odds/RescaleOdds.h"

namespace quarnell {

namespace {

// 0-based offsets of the two odds fields (characters 70-73 and 75-78).
constexpr std::size_t kFirstField = 69;
constexpr std::size_t kSecondField = 74;
constexpr std::size_t kFieldWidth = 4;

bool nameByte(char c) {
    return isWordByte(c) || c == '\'' || c == '.' || c == '-';
}

// The first run of words at or after `from`: name bytes joined by single blanks.
std::string firstWords(std::string_view line, std::size_t from) {
    std::size_t begin = from;
    // Digits are skipped as well, so the program number does not become the start of the name.
    while (begin < line.size() && !(isWordByte(line[begin]) && !(line[begin] >= '0' && line[begin] <= '9')))
        ++begin;
    std::size_t end = begin;
    while (end < line.size()) {
        if (nameByte(line[end])) {
            ++end;
        } else if (line[end] == ' ' && end + 1 < line.size() && nameByte(line[end + 1])) {
            // Steps over the blank and the name byte already checked after it. Two blanks in a row
            // end the name, so no trailing blank is taken.
            end += 2;
        } else {
            break;
        }
    }
    return std::string(line.substr(begin, end - begin));
}

}  // namespace

std::string scratchName(std::string_view typed) {
    std::string name;
    // The cast matters where char is signed: bytes from 128 up would be negative there and be
    // dropped as control characters.
    for (const char c : typed)
        if (static_cast<unsigned char>(c) >= 32) name += c;
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string entryKey(std::string_view entryLine) {
    std::string key(entryLine);
    // Blanks replace a field at equal width, so the other columns stay put. A field the line does
    // not fully reach is left as it is: a line of 75 characters has only the first one blanked.
    for (const std::size_t field : {kFirstField, kSecondField})
        if (key.size() >= field + kFieldWidth) key.replace(field, kFieldWidth, kFieldWidth, ' ');
    return key;
}

bool entryHoldsName(std::string_view entryLine, std::string_view name) {
    const TextMatch match(name);
    // Searching the key instead of the line keeps digits in the odds fields from matching.
    return !match.empty() && match.findWord(entryKey(entryLine));
}

std::string nameInLine(std::string_view line) {
    // An entry line begins with its program number; the name follows it.
    return firstWords(line, 0);
}

std::vector<ScratchCandidate> findCandidates(const std::string& tag, const std::vector<std::string>& lines,
                                             std::string_view name) {
    std::vector<ScratchCandidate> found;
    const TextMatch match(name);
    if (match.empty()) return found;
    OddsTableWalk walk;
    std::size_t header = 0;
    std::size_t tableStart = 0;  // index into found of the table's first candidate
    // Marks the candidates of one table as sharing it when there are at least two, then moves the
    // start on, so a second call without new candidates does nothing.
    const auto closeTable = [&] {
        if (found.size() - tableStart > 1)
            for (std::size_t i = tableStart; i < found.size(); ++i) found[i].sharedTable = true;
        tableStart = found.size();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        switch (walk.next(lines[i])) {
            case OddsLine::Header:
                header = i + 1;
                tableStart = found.size();
                break;
            case OddsLine::Entry:
                if (match.findWord(entryKey(lines[i])))
                    found.push_back({tag, i + 1, header, lines[i], false});
                break;
            case OddsLine::Closing: closeTable(); break;
            case OddsLine::Plain:
            case OddsLine::Marked: break;
        }
    }
    // Covers a table that runs to the end of the lines with no closing line.
    closeTable();
    return found;
}

std::vector<TableChange> removeEntries(std::vector<std::string>& lines, const std::string& tag,
                                       const std::function<bool(std::size_t, const std::string&)>& remove) {
    std::vector<TableChange> changes;
    std::vector<std::string> out;
    out.reserve(lines.size());
    OddsTableWalk walk;
    std::size_t header = 0;
    // The table read so far: its lines as they stand (entries and marked
    // lines), which of them are entries, and which entries go.
    struct Held {
        std::string line;
        bool entry;
        bool removed;
    };
    std::vector<Held> table;
    // Writes the held table to out. Without a removal its lines pass through unchanged and no
    // TableChange is made.
    const auto flush = [&] {
        std::vector<std::string> entries;
        std::vector<std::string> kept;
        std::size_t removed = 0;
        for (const Held& held : table) {
            if (!held.entry) continue;
            entries.push_back(held.line);
            if (held.removed) {
                ++removed;
            } else {
                kept.push_back(held.line);
            }
        }
        if (removed > 0) {
            TableChange change{tag, header, removed, {}, {}};
            // The sums before include the entries about to go; those after are taken from the
            // rescaled survivors.
            for (int c = 0; c < 2; ++c) change.before[c] = impliedChanceSum(entries, c);
            rescaleTableEntries(kept);
            for (int c = 0; c < 2; ++c) change.after[c] = impliedChanceSum(kept, c);
            changes.push_back(change);
            // k advances only on surviving entries, so each rescaled line returns to its own place
            // among the marked lines. From A, B (removed), a marked line and C, kept holds A and
            // C, and out receives A, the marked line, C.
            std::size_t k = 0;
            for (const Held& held : table) {
                if (!held.entry) {
                    out.push_back(held.line);
                } else if (!held.removed) {
                    out.push_back(kept[k++]);
                }
            }
        } else {
            for (const Held& held : table) out.push_back(held.line);
        }
        table.clear();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        switch (walk.next(lines[i])) {
            case OddsLine::Header:
                // Counted in the lines as passed in, not in out, so the number still fits the
                // report before the removal.
                header = i + 1;
                out.push_back(lines[i]);
                break;
            case OddsLine::Entry: table.push_back({lines[i], true, remove(i, lines[i])}); break;
            case OddsLine::Marked: table.push_back({lines[i], false, false}); break;
            case OddsLine::Closing:
                flush();
                out.push_back(lines[i]);
                break;
            case OddsLine::Plain: out.push_back(lines[i]); break;
        }
    }
    // A table still open at the end is written here; without this its held lines would be lost
    // from the report.
    flush();
    lines = std::move(out);
    return changes;
}

}  // namespace quarnell
