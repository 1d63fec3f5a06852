#include "data/PerfLineTrim.h"

#include "data/ReportTag.h"
#include "data/TrackCatalogue.h"
#include "io/TextFile.h"

#include <algorithm>

namespace quarnell {

namespace {
constexpr std::size_t kTrimView = 127;  // only this much of a line is examined
constexpr char kVertical = '\xB3';
// Top border of a horse block: corner, 8 lines, T-piece, 7 lines.
const std::string kTopBorder = "\xDA" + std::string(8, '\xC4') + "\xC2" + std::string(7, '\xC4');
// Bottom border: corner, 8 lines, T-piece, 12 lines, corner.
const std::string kBottomBorder = "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(12, '\xC4') + "\xD9";

bool isPerformanceLine(std::string_view view) {
    return view.size() >= 64 && view[41] == kVertical && view[63] == kVertical;
}
}  // namespace

void trimEReport(const std::string& baseFolder, const std::string& tag, int limit) {
    LineReader twin(baseFolder + twinName(tag));
    // The twin stays the untouched source of the report (the join takes E
    // reports from it). LineWriter removes the old report file and creates it
    // afresh, which spares the file system a forced flush per report.
    LineWriter report(baseFolder + tag);
    PerfLineTrim trim(limit);
    std::string line;
    while (twin.next(line))
        if (trim.keep(line)) report.writeLine(line);
    report.close();
}

bool trimmedByIndex(const std::string& tag, const Settings& settings) {
    return !tag.empty() && tag[0] == 'E' && settings.reportKinds.find('E') != std::string::npos &&
           trackSelected(tag, settings.trackLetters);
}

PerfLineTrim::PerfLineTrim(int limit) : limit_(std::clamp(limit, 1, 14)) {}

bool PerfLineTrim::keep(std::string_view line) {
    const std::string_view view = line.substr(0, kTrimView);
    if (view.find(kTopBorder) != std::string_view::npos) {
        inBlock_ = true;
        count_ = 0;
    }
    if (view.find(kBottomBorder) != std::string_view::npos) {
        inBlock_ = false;
        count_ = 0;
    }
    const bool performance = isPerformanceLine(view);
    if (inBlock_ && performance) ++count_;
    return !((inBlock_ && count_ == limit_ && !performance) || count_ > limit_);
}

}  // namespace quarnell
