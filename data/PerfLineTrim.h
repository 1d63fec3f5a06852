#pragma once
// The E report trim: how many performance lines per horse block an E report
// keeps, which reports the index trims, and the trim of one report file from
// its untouched twin.
#include "settings/Settings.h"

#include <string>
#include <string_view>

namespace quarnell {

// Rewrites baseFolder + tag from its twin keeping at most limit (clamped to
// 1..14) performance lines per horse block. Lines are written whole. Throws
// FileError.
void trimEReport(const std::string& baseFolder, const std::string& tag, int limit);

// True for the reports a build with perfLinesChanged trims: kind "E", selected
// by settings.reportKinds and settings.trackLetters.
bool trimmedByIndex(const std::string& tag, const Settings& settings);

// The line rule of the E report trim, one line after the other: keep() says
// whether a line of the untouched report stays in the trimmed one. Only the
// first 127 bytes of a line are examined; a kept line is written whole.
class PerfLineTrim {
public:
    explicit PerfLineTrim(int limit);  // limit clamped to 1..14
    bool keep(std::string_view line);

private:
    int limit_;
    bool inBlock_ = false;
    int count_ = 0;
};

}  // namespace quarnell
