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

struct Entry {
    std::string line;
    double first = 0;
    double second = 0;
};

// An entry line whose two fields both read as usable odds.
std::optional<Entry> readEntry(const std::string& line) {
    if (!isOddsEntryLine(line)) return std::nullopt;
    const std::string_view view(line);
    const auto first = parseOddsField(view.substr(kFirstField, kFieldWidth));
    const auto second = parseOddsField(view.substr(kSecondField, kFieldWidth));
    if (!first || !second) return std::nullopt;
    return Entry{line, *first, *second};
}

// Writes the stored entries with both columns rescaled so that their implied
// chances add up to 1 (s1, s2: the columns' sums of chances).
void writeRescaled(LineWriter& out, const std::vector<Entry>& entries, double s1, double s2) {
    for (const Entry& entry : entries) {
        std::string line = entry.line;
        line.replace(kFirstField, kFieldWidth, formatOddsField((entry.first + 1) * s1 - 1));
        line.replace(kSecondField, kFieldWidth, formatOddsField((entry.second + 1) * s2 - 1));
        out.writeLine(line);
    }
}

void rewrite(const std::string& reportPath, const std::string& workPath) {
    LineReader in(reportPath);
    LineWriter out(workPath);
    std::string line;
    bool inTable = false;
    std::vector<Entry> entries;
    double s1 = 0;
    double s2 = 0;
    while (in.next(line)) {
        if (!inTable) {
            out.writeLine(line);
            if (isOddsHeaderLine(line)) {
                inTable = true;
                entries.clear();
                s1 = s2 = 0;
            }
            continue;
        }
        if (line.find('!') != std::string::npos) continue;  // a scratched entry
        if (auto entry = readEntry(line)) {
            s1 += 1 / (entry->first + 1);
            s2 += 1 / (entry->second + 1);
            entries.push_back(std::move(*entry));
            continue;
        }
        // Any other line ends the table; it is written as it is and not taken
        // for a header.
        writeRescaled(out, entries, s1, s2);
        out.writeLine(line);
        inTable = false;
    }
    if (inTable) writeRescaled(out, entries, s1, s2);
    out.close(Durability::Durable);
}

}  // namespace

bool isOddsHeaderLine(std::string_view line) {
    return line.size() == kLineWidth && line.substr(kFirstField, kHeaderMark.size()) == kHeaderMark;
}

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
    if (digits == 0 || i != field.size()) return std::nullopt;
    if (negative) value = -value;
    if (!(value > -1) || !std::isfinite(1 / (value + 1))) return std::nullopt;
    return value;
}

std::string formatOddsField(double value) {
    // Tenths, rounded half up; a tiny allowance keeps decimal ties such as 1.25
    // (held as 1.2499999...) rounding up as written.
    double tenths = std::floor(value * 10 + 0.5 + 1e-9);
    if (!(tenths >= 0)) tenths = 0;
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

void rescaleOdds(const std::string& reportPath, const std::string& workPath) {
    try {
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
