// The odds rescale of the scratch editor. Input: the bytes of a report file;
// its first eight bytes also give a number for the odds field helpers.
//
// Checked: the rescaled report is the old one with some lines holding "!"
// left out and entry lines changed in their two odds fields only, which
// still read as odds; the work file is gone; a field is always 4 characters
// that read back within 0.05 of the value (kept to 0 to 99.9).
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

// The same line, or an entry line whose odds fields (characters 70-73 and
// 75-78) alone changed and still read as odds.
bool sameOrRescaled(const std::string& out, const std::string& in) {
    if (out == in) return true;
    if (!isOddsEntryLine(in) || !isOddsEntryLine(out)) return false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool field = (i >= 69 && i < 73) || (i >= 74 && i < 78);
        if (!field && out[i] != in[i]) return false;
    }
    return parseOddsField(std::string_view(out).substr(69, 4)) &&
           parseOddsField(std::string_view(out).substr(74, 4));
}

void checkField(double value) {
    const std::string field = formatOddsField(value);
    check(field.size() == 4, "an odds field is 4 characters");
    const std::optional<double> back = parseOddsField(field);
    check(back.has_value(), "a written odds field reads back", field);
    if (!std::isfinite(value)) return;
    const double kept = std::clamp(value, 0.0, 99.9);
    check(std::fabs(*back - kept) <= 0.05 + 1e-9, "a written odds field keeps its value", field);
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

    const std::vector<std::string> in = textLines(bytes);
    const std::vector<std::string> out = textLines(folder.read("A01Tam"));
    std::size_t j = 0;
    for (const std::string& line : out) {
        while (j < in.size() && !sameOrRescaled(line, in[j])) {
            check(in[j].find('!') != std::string::npos, "only scratched lines are left out", in[j]);
            ++j;
        }
        check(j < in.size(), "every rescaled line comes from the report", line);
        ++j;
    }
    for (; j < in.size(); ++j)
        check(in[j].find('!') != std::string::npos, "only scratched lines are left out");
    return 0;
}
