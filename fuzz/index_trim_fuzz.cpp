// The report index and the trim of E reports. Input: one byte MaxPerfLines
// (any value: the trim clamps it), a ReportKinds line, a TrackLetters line
// (both cut to 31 like the settings), then the day text, which is split first.
//
// Checked: the display list is whole blocks of 15; every entry in it is a
// report of the split whose kind and track group are chosen; every chosen A,
// B and E report is listed; each trimmed E report is its twin with lines left
// out (never changed, never reordered), keeps at most MaxPerfLines performance
// lines in each horse block, and its twin is untouched.
#include "data/ReportIndex.h"
#include "data/PerfLineTrim.h"
#include "data/ReportTag.h"
#include "data/Split.h"
#include "data/TrackCatalogue.h"
#include "fuzz/FuzzSupport.h"
#include "io/FileError.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace quarnell;
using namespace quarnell::fuzz;

namespace {

constexpr std::size_t kView = 127;
const std::string kTop = "\xDA" + std::string(8, '\xC4') + "\xC2" + std::string(7, '\xC4');
const std::string kBottom = "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(12, '\xC4') + "\xD9";

bool isPerformance(std::string_view view) {
    return view.size() >= 64 && view[41] == '\xB3' && view[63] == '\xB3';
}

// True when `part` is `whole` with some lines left out.
bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::size_t w = 0;
    for (const std::string& line : part) {
        while (w < whole.size() && whole[w] != line) ++w;
        if (w == whole.size()) return false;
        ++w;
    }
    return true;
}

// The most performance lines between a top and a bottom border of a horse block.
int mostPerformanceLines(const std::vector<std::string>& lines) {
    int most = 0;
    int count = 0;
    bool inBlock = false;
    for (const std::string& line : lines) {
        const std::string_view view = std::string_view(line).substr(0, kView);
        if (view.find(kTop) != std::string_view::npos || view.find(kBottom) != std::string_view::npos) {
            inBlock =
                view.find(kTop) != std::string_view::npos && view.find(kBottom) == std::string_view::npos;
            count = 0;
        }
        if (inBlock && isPerformance(view)) most = std::max(most, ++count);
    }
    return most;
}

void checkTrimmed(const FuzzFolder& folder, const std::string& tag, const std::string& twinBefore,
                  int limit) {
    const std::string twin = folder.read(twinName(tag));
    check(twin == twinBefore, "the trim leaves the twin untouched", tag);
    const std::vector<std::string> kept = textLines(folder.read(tag));
    const std::vector<std::string> all = textLines(twin);
    check(isSubsequence(kept, all), "the trimmed report is its twin with lines left out", tag);
    check(mostPerformanceLines(kept) <= std::clamp(limit, 1, 14),
          "the trimmed report keeps at most the chosen performance lines per horse", tag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    Settings settings;
    settings.maxPerfLines = input.byte();
    const int limit = static_cast<std::int8_t>(settings.maxPerfLines);  // negative values too
    settings.reportKinds = std::string(input.until('\n').substr(0, 31));
    settings.trackLetters = std::string(input.until('\n').substr(0, 31));

    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    folder.write("Quarnell.TXT", input.rest());
    std::vector<std::string> names;
    try {
        splitReports(folder.path(), names);
    } catch (const FileError&) {
        return 0;  // the split's own target covers its refusals
    }
    std::vector<std::string> twins;
    for (const std::string& tag : names) twins.push_back(folder.read(twinName(tag)));

    settings.maxPerfLines = static_cast<std::uint16_t>(limit < 0 ? 0 : limit);
    const std::vector<std::string> display = buildIndex(folder.path(), names, settings, true);
    check(display.size() % 15 == 0, "the display list is whole blocks of 15");

    const auto chosen = [&](const std::string& tag) {
        return settings.reportKinds.find(tag[0]) != std::string::npos &&
               trackSelected(tag, settings.trackLetters);
    };
    const std::set<std::string> named(names.begin(), names.end());
    const std::set<std::string> shown(display.begin(), display.end());
    for (const std::string& entry : display) {
        if (entry.empty()) continue;
        check(named.count(entry) == 1 && chosen(entry), "the list shows only chosen reports", entry);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& tag = names[i];
        if (!chosen(tag) || std::string("ABE").find(tag[0]) == std::string::npos) continue;
        check(shown.count(tag) == 1, "every chosen A, B and E report is listed", tag);
        if (tag[0] == 'E') checkTrimmed(folder, tag, twins[i], settings.maxPerfLines);
    }

    // The trim on its own with any limit, negative and large ones too.
    for (std::size_t i = 0; i < names.size() && i < 4; ++i) {
        trimEReport(folder.path(), names[i], limit);
        checkTrimmed(folder, names[i], twins[i], limit);
    }
    return 0;
}
