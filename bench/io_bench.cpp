// What putting a file on the disk costs: the day text of the large day (about
// 19 MB) replaced through SafeFileWriter, Durable (synced before the rename,
// the folder after it) beside Rebuildable, and the same for a settings-sized
// file. The day's start syncs one such day text (the decode); the close syncs
// the joined day text and the settings.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/LargeDay.h"
#include "io/TextFile.h"

namespace {

using quarnell::Durability;
using quarnell::bench::LargeDay;

LargeDay* day = nullptr;

Durability durabilityOf(const benchmark::State& state) {
    return state.range(0) != 0 ? Durability::Durable : Durability::Rebuildable;
}

void BM_ReplaceDayText(benchmark::State& state) {
    for (auto _ : state) quarnell::writeAllBytesSafely(day->txtPath(), day->text(), durabilityOf(state));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * day->text().size()));
}

void BM_ReplaceSettings(benchmark::State& state) {
    const std::string settings = "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZG\r\n27\r\n";
    for (auto _ : state)
        quarnell::writeAllBytesSafely(day->folder() + "Quarnell.OPT", settings, durabilityOf(state));
}

BENCHMARK(BM_ReplaceDayText)->ArgName("durable")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceSettings)->ArgName("durable")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarnell::bench::runOnLargeDay(argc, argv, day, [] {});
}
