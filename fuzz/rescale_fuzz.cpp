// The odds rescale of the scratch editor. Input: the bytes of a report file;
// its first eight bytes also give a number for the odds field helpers.
//
// Checked against the rescale worked out here from the rule (ui/RescaleOdds.h):
// the rescaled report holds the lines of the old one, but for the lines
// holding "!" inside a table; every entry line kept in a table changed in its
// two odds fields only, each within 0.05 of its own column's value rescaled
// so that the column's implied chances add up to 1 (kept to 0 to 99.9); the
// work file is gone; a field is always 4 characters that read back within
// 0.05 of the value (kept to 0 to 99.9).
#include "fuzz/FuzzSupport.h"
#include "odds/RescaleOdds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace quarnell;
using namespace quarnell::fuzz;

namespace {

constexpr std::size_t kFirst = 69;  // the odds fields: characters 70-73 and 75-78
constexpr std::size_t kSecond = 74;

// A line the rescale must write: the old line as it was, or an entry line
// whose two odds fields must read as `first` and `second`.
struct Expected {
    std::string line;
    bool entry = false;
    double first = 0;
    double second = 0;
};

double kept(double value) {
    return std::clamp(value, 0.0, 99.9);
}

// The rule, line by line: a header line opens a table; inside it a line with
// "!" is left out, an entry line with two usable values is kept for
// rescaling, and any other line closes the table and is written as it is.
std::vector<Expected> rescaled(const std::vector<std::string>& in) {
    std::vector<Expected> out;
    std::vector<std::size_t> entries;  // of the open table, indexes into out
    double chances1 = 0;
    double chances2 = 0;
    bool inTable = false;
    const auto closeTable = [&] {
        for (const std::size_t i : entries) {
            out[i].first = kept((out[i].first + 1) * chances1 - 1);
            out[i].second = kept((out[i].second + 1) * chances2 - 1);
        }
        entries.clear();
        inTable = false;
    };
    for (const std::string& line : in) {
        if (!inTable) {
            out.push_back({line});
            if (isOddsHeaderLine(line)) {
                inTable = true;
                chances1 = chances2 = 0;
            }
            continue;
        }
        if (line.find('!') != std::string::npos) continue;
        if (isOddsEntryLine(line)) {
            const auto first = parseOddsField(std::string_view(line).substr(kFirst, 4));
            const auto second = parseOddsField(std::string_view(line).substr(kSecond, 4));
            if (first && second) {
                chances1 += 1 / (*first + 1);
                chances2 += 1 / (*second + 1);
                entries.push_back(out.size());
                out.push_back({line, true, *first, *second});
                continue;
            }
        }
        closeTable();
        out.push_back({line});
    }
    closeTable();
    return out;
}

void checkEntry(const std::string& out, const Expected& want) {
    check(isOddsEntryLine(out), "a rescaled entry stays an entry line", out);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool field = (i >= kFirst && i < kFirst + 4) || (i >= kSecond && i < kSecond + 4);
        check(field || out[i] == want.line[i], "a rescaled entry changes in its odds fields only", out);
    }
    const auto first = parseOddsField(std::string_view(out).substr(kFirst, 4));
    const auto second = parseOddsField(std::string_view(out).substr(kSecond, 4));
    check(first && std::fabs(*first - want.first) <= 0.05 + 1e-9, "the first column is rescaled on its own",
          out);
    check(second && std::fabs(*second - want.second) <= 0.05 + 1e-9,
          "the second column is rescaled on its own", out);
}

void checkField(double value) {
    const std::string field = formatOddsField(value);
    check(field.size() == 4, "an odds field is 4 characters");
    const std::optional<double> back = parseOddsField(field);
    check(back.has_value(), "a written odds field reads back", field);
    if (!std::isfinite(value)) return;
    check(std::fabs(*back - kept(value)) <= 0.05 + 1e-9, "a written odds field keeps its value", field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkField(value);
        checkField(static_cast<double>(data[0] | data[1] << 8) / 100.0 - 50);
    }
    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    folder.write("A01Tam", bytes);
    rescaleOdds(folder / "A01Tam", folder / "Quarnell.TMP");
    const std::vector<std::string> names = folder.entries();
    check(names.size() == 1 && names[0] == "A01Tam", "the work file is renamed over the report");

    const std::vector<Expected> want = rescaled(textLines(bytes));
    const std::vector<std::string> out = textLines(folder.read("A01Tam"));
    check(out.size() == want.size(), "the report keeps every line but the scratched ones");
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (want[i].entry)
            checkEntry(out[i], want[i]);
        else
            check(out[i] == want[i].line, "a line outside the tables' entries is copied as it is", out[i]);
    }
    return 0;
}
