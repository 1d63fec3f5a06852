/*
 * Copies a report line by line into a work file and then renames that over the report.
 * OddsTableWalk sorts the lines, and the entries of a table are held back until it ends, because
 * the new odds depend on sums over all of them. Reading, rescaling and the walk share
 * readOddsEntry, so they agree on what counts as an entry. The offsets below are tied together: a
 * formatted field must fit its four characters with the point in the third.
 */
#include "odds/RescaleOdds.h"

#include "io/FileError.h"
#include "io/TextFile.h"
#include "platform/Platform.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace quarnell {

namespace {

constexpr size_t kLineWidth = 80;
// 0-based offsets of the two odds fields (characters 70-73 and 75-78).
constexpr size_t kFirstField = 69;
constexpr size_t kSecondField = 74;
constexpr size_t kFieldWidth = 4;
constexpr std::string_view kHeaderMark = "\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4";
// The largest value a 4-character field holds with its point in place.
constexpr double kLargestOdds = 99.9;

// Rewrites the report through the table walk: marked lines dropped, each
// table's entries rescaled when the table ends.
void rewrite(const std::string& reportPath, const std::string& workPath) {
    LineReader in(reportPath);
    LineWriter out(workPath);
    std::string line;
    OddsTableWalk walk;
    std::vector<std::string> entries;
    const auto flush = [&] {
        rescaleTableEntries(entries);
        for (const std::string& entry : entries) out.writeLine(entry);
        entries.clear();
    };
    while (in.next(line)) {
        switch (walk.next(line)) {
            case OddsLine::Marked: break;
            case OddsLine::Entry: entries.push_back(line); break;
            case OddsLine::Closing:
                // The held entries go out before the line that ended the table, which keeps the
                // report's order.
                flush();
                out.writeLine(line);
                break;
            case OddsLine::Plain:
            case OddsLine::Header: out.writeLine(line); break;
        }
    }
    // A report may end inside a table, with no closing line to trigger the flush.
    if (walk.inTable()) flush();
    out.close(Durability::Durable);
}

// Odds are "to one": 3.0 gives 1 / 4 = 0.25. Needs odds above -1, which parseOddsField ensures.
double chance(double odds) {
    return 1 / (odds + 1);
}

}  // namespace

bool isOddsHeaderLine(std::string_view line) {
    return line.size() == kLineWidth && line.substr(kFirstField, kHeaderMark.size()) == kHeaderMark;
}

// Each point is the third character of its field: 69 + 2 and 74 + 2.
bool isOddsEntryLine(std::string_view line) {
    return line.size() == kLineWidth && line[71] == '.' && line[76] == '.';
}

std::optional<double> parseOddsField(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
        negative = true;
        ++i;
    }
    double value = 0;
    int digits = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits)
        value = value * 10 + (field[i] - '0');
    if (i < field.size() && field[i] == '.') {
        double scale = 0.1;
        for (++i; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits) {
            value += (field[i] - '0') * scale;
            scale /= 10;
        }
    }
    // Needs at least one digit and nothing left over: "  .5" and "  5." pass, while "   ." and
    // "1.5 " do not.
    if (digits == 0 || i != field.size()) return std::nullopt;
    if (negative) value = -value;
    // Written as a negation so that NaN fails too. At exactly -1 the chance would divide by zero.
    if (!(value > -1) || !std::isfinite(1 / (value + 1))) return std::nullopt;
    return value;
}

std::string formatOddsField(double value) {
    // Tenths, rounded half up; a tiny allowance keeps decimal ties such as 1.25
    // (held as 1.2499999...) rounding up as written.
    double tenths = std::floor(value * 10 + 0.5 + 1e-9);
    // Rescaling can push low odds below zero; these, and NaN, become 0 and print as "  .0".
    if (!(tenths >= 0)) tenths = 0;
    // Must come before the cast to int and the cut to four characters: 123.4 would otherwise end
    // up as "123.", with its point in the wrong place, but becomes "99.9".
    if (tenths > kLargestOdds * 10) tenths = kLargestOdds * 10;
    const auto scaled = static_cast<int>(tenths);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, scaled / 10).ptr;
    std::string text(digits, end);
    text += '.';
    text += static_cast<char>('0' + scaled % 10);
    if (text.size() < kFieldWidth) text.insert(0, kFieldWidth - text.size(), ' ');
    if (text[0] == ' ' && text[1] == '0') text[1] = ' ';
    return text.substr(0, kFieldWidth);
}

std::optional<OddsValues> readOddsEntry(std::string_view line) {
    if (!isOddsEntryLine(line)) return std::nullopt;
    const auto first = parseOddsField(line.substr(kFirstField, kFieldWidth));
    const auto second = parseOddsField(line.substr(kSecondField, kFieldWidth));
    if (!first || !second) return std::nullopt;
    return OddsValues{*first, *second};
}

OddsLine OddsTableWalk::next(std::string_view line) {
    if (!inTable_) {
        inTable_ = isOddsHeaderLine(line);
        return inTable_ ? OddsLine::Header : OddsLine::Plain;
    }
    // Tested before the entry check, because a scratched line can still hold two readable values
    // and would then count in the sums.
    if (line.find('!') != std::string_view::npos) return OddsLine::Marked;
    if (readOddsEntry(line)) return OddsLine::Entry;
    inTable_ = false;
    return OddsLine::Closing;
}

double impliedChanceSum(const std::vector<std::string>& entries, int column) {
    double sum = 0;
    for (const std::string& entry : entries) {
        if (const auto values = readOddsEntry(entry))
            sum += chance(column == 0 ? values->first : values->second);
    }
    return sum;
}

// Multiplying each x + 1 by the column's sum divides each chance by it. With 1.0 and 3.0 left, the
// sum is 0.5 + 0.25 = 0.75; the new odds are 2 * 0.75 - 1 = 0.5 and 4 * 0.75 - 1 = 2.0, whose
// chances are 2/3 and 1/3. Rounding to tenths can leave the printed odds slightly off a sum of 1.
void rescaleTableEntries(std::vector<std::string>& entries) {
    // Both sums are taken before the loop, which overwrites the values they come from.
    const double s1 = impliedChanceSum(entries, 0);
    const double s2 = impliedChanceSum(entries, 1);
    for (std::string& line : entries) {
        const auto values = readOddsEntry(line);
        if (!values) continue;
        line.replace(kFirstField, kFieldWidth, formatOddsField((values->first + 1) * s1 - 1));
        line.replace(kSecondField, kFieldWidth, formatOddsField((values->second + 1) * s2 - 1));
    }
}

void rescaleOdds(const std::string& reportPath, const std::string& workPath) {
    try {
        // Reader and writer are gone when this returns, so neither file is still held open by them
        // at the rename.
        rewrite(reportPath, workPath);
        // An edited report exists nowhere else: it goes to the disk durably.
        renameFile(workPath, reportPath, Durability::Durable);
    } catch (const FileError& e) {
        static_cast<void>(platform::remove(workPath));  // the report itself is untouched
        // The user knows the report, not the work file: its failures name the report.
        if (e.path() == workPath) throwFileError("Cannot write", reportPath, e.reason());
        throw;
    } catch (...) {
        static_cast<void>(platform::remove(workPath));
        throw;
    }
}

}  // namespace quarnell
