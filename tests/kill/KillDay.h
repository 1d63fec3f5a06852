#pragma once
// The racing day that the kill tests interrupt: the core's file work in the
// program's order, on a base folder of its own. The child program runs it and
// is killed part-way; the test runs it once in full to know every file's old
// and new complete versions.
#include <functional>
#include <string>
#include <vector>

namespace quarnell::testing {

struct KillDay {
    std::string base;                // ends with "/"
    std::vector<std::string> names;  // the report names of the last split
    std::string edited;              // the report the scratch edit changed
};

struct KillStep {
    const char* name;
    std::function<void(KillDay&)> run;
    bool keepsReports;  // the report files stay as they are, or are old or new complete versions
};

// Lays down the base folder before the day: the day file, yesterday's day
// text, settings and counter, the folders Exec/ and Archive/.
void prepareKillBase(const std::string& base);

// decode, split, scratch edit, rescale, settings, counter, archive save, join,
// archive load, split, join.
std::vector<KillStep> killSteps();

// The files whose every state must be an old or a new complete version.
std::vector<std::string> keptFiles();

}  // namespace quarnell::testing
