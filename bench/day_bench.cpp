// The start-up chain on a large day (over 1000 reports, about 19 MB of text):
// decoding the day file, splitting the text into report files and building the
// report index (which trims every E report from its twin), each timed beside a
// plain copy of the same bytes in the same run. The counter "ratio" is the
// operation's time over the copy's; the whole chain aims at no more than three
// plain copies of the day file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/LargeDay.h"
#include "data/Decoder.h"
#include "data/ReportIndex.h"
#include "data/ReportTag.h"
#include "data/Split.h"
#include "settings/Settings.h"

namespace {

using quarnell::bench::LargeDay;
using quarnell::bench::plainCopy;

LargeDay* day = nullptr;
std::vector<std::string> reportNames;  // of the split done before the benchmarks run

// measureBeside, with the counter "MB": the megabytes copied per iteration.
template <typename Copy, typename Op>
void measureDayStep(benchmark::State& state, Copy copy, Op op) {
    const double bytes = quarnell::bench::measureBeside(state, copy, op);
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kAvgIterations);
}

std::uintmax_t copyDayFile() {
    return plainCopy(day->datPath(), day->folder() + "copy.bin");
}

void BM_Decode(benchmark::State& state) {
    measureDayStep(state, copyDayFile,
                   [] { quarnell::decodeDayFile(day->datPath(), day->txtPath(), "0000"); });
}

void BM_Split(benchmark::State& state) {
    std::vector<std::string> names;
    measureDayStep(
        state, [] { return plainCopy(day->txtPath(), day->folder() + "copy.bin"); },
        [&] { quarnell::splitReports(day->folder(), names); });
    state.counters["reports"] = static_cast<double>(names.size());
}

// The index reads the twin of every E report and rewrites the report file:
// the copy is of the same twins, file by file.
void BM_Index(benchmark::State& state) {
    const quarnell::Settings settings;
    std::vector<std::string> display;
    measureDayStep(
        state,
        [] {
            std::uintmax_t total = 0;
            for (const std::string& tag : reportNames) {
                if (tag[0] != 'E') continue;
                total += plainCopy(day->folder() + quarnell::twinName(tag), day->folder() + "copy.bin");
            }
            return total;
        },
        [&] { display = quarnell::buildIndex(day->folder(), reportNames, settings, true); });
    state.counters["entries"] = static_cast<double>(display.size());
}

// Decode, split and index in a row, beside one copy of the day file.
void BM_StartupChain(benchmark::State& state) {
    const quarnell::Settings settings;
    std::vector<std::string> names;
    measureDayStep(state, copyDayFile, [&] {
        quarnell::decodeDayFile(day->datPath(), day->txtPath(), "0000");
        quarnell::splitReports(day->folder(), names);
        benchmark::DoNotOptimize(quarnell::buildIndex(day->folder(), names, settings, true));
    });
}

BENCHMARK(BM_Decode)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Index)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupChain)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarnell::bench::runOnLargeDay(argc, argv, day, [] {
        quarnell::decodeDayFile(day->datPath(), day->txtPath(), "0000");
        quarnell::splitReports(day->folder(), reportNames);
    });
}
