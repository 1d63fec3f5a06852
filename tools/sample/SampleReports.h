#pragma once
// The four report kinds of a sample day, appended as CR LF lines to a text.
// Each report begins with its tagged marker line and holds one
// identification line; pages are separated by lines beginning with a form feed.
#include <string>
#include <vector>

#include "tools/sample/SampleRace.h"

namespace quarnell::sample {

// "A01Tam", "X01Tam", "E01Tam05", "B01Tam05"
std::string reportTag(char kind, int trackNumber, const std::string& track, int race);

// The A report (kind 'A') or its X partner (kind 'X'): the odds tables of all
// races of one track, the X report ranked by late pace.
void appendTrackReport(std::string& text, char kind, const std::vector<SampleRace>& races);
// The E report of one race: the performance block of every horse, whole.
void appendPerformanceReport(std::string& text, const SampleRace& race);
// The B report of one race: the race header, the odds table and short blocks
// of the three favourites.
void appendSummaryReport(std::string& text, const SampleRace& race);

}  // namespace quarnell::sample
