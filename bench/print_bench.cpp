// Printing speed beside its floors, in the same run:
// - PCL rendering of the print file of a whole day (every report checked and
//   stamped, as a print job writes it) in each layout, at 1000 and 5000
//   reports, beside a read/write copy of that print file with a 1 MiB buffer
//   into a new file (the renderer too writes a new file, as every print job
//   does);
// - group selection on a page of 240 blocks beside the same lines in 30 blocks.
// Each benchmark takes several samples of the pair, one after the other, and
// reports the minimum and the median of both, their ratios and the aim.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/AppState.h"
#include "bench/LargeDay.h"
#include "data/Decoder.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "print/PageReader.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"

namespace {

using quarnell::bench::BesideTimes;
using quarnell::bench::LargeDay;
using quarnell::bench::sampleBeside;

constexpr int kSamples = 7;

// One iteration whose time is the operation's median, then the counters of
// reportBeside.
void report(benchmark::State& state, const BesideTimes& t, double aim, const std::string& unit) {
    for (auto _ : state) state.SetIterationTime(quarnell::bench::median(t.op));
    quarnell::bench::reportBeside(state, t, aim, unit);
}

// A generated day of `reports` reports with the print file of all of them in
// the order of the day, stamped.
struct PrintDay {
    explicit PrintDay(int reports) : day(reports) {
        quarnell::decodeDayFile(day.datPath(), day.txtPath(), "0000");
        std::vector<std::string> names;
        quarnell::splitReports(day.folder(), names);
        std::vector<quarnell::ListEntry> entries;
        for (const std::string& name : names) entries.push_back({name, true});
        std::tm noon{};
        noon.tm_hour = 12;
        noon.tm_wday = 3;
        prnPath = day.folder() + quarnell::PrintFile;
        quarnell::writePrintFile(prnPath, day.folder(), entries, quarnell::makeStamp(noon, "0001"));
        const std::string bytes = quarnell::readAllBytes(prnPath);
        pages = static_cast<double>(std::count(bytes.begin(), bytes.end(), '\x0C'));
        megabytes = static_cast<double>(bytes.size()) / 1e6;
    }
    LargeDay day;
    std::string prnPath;
    double pages = 0;
    double megabytes = 0;
};

PrintDay& printDay(int reports) {
    static std::map<int, std::unique_ptr<PrintDay>> days;
    auto& day = days[reports];
    if (!day) day = std::make_unique<PrintDay>(reports);
    return *day;
}

void BM_RenderPcl(benchmark::State& state) {
    const char layout = static_cast<char>(state.range(0));
    PrintDay& day = printDay(static_cast<int>(state.range(1)));
    const std::string copyPath = day.day.folder() + "copy.bin";
    const std::string pclPath = day.day.folder() + quarnell::PclFile;
    const BesideTimes t = sampleBeside(
        kSamples,
        [&] {
            std::filesystem::remove(copyPath);
            std::filesystem::remove(pclPath);
        },
        [&] { quarnell::bench::copyFile(day.prnPath, copyPath); },
        [&] { quarnell::renderPclJob(day.prnPath, pclPath, layout, false, false); });
    report(state, t, 2, "ms");
    state.SetLabel(std::string("layout ") + layout + ", " + std::to_string(state.range(1)) + " reports");
    state.counters["prn_MB"] = day.megabytes;
    state.counters["pages"] = day.pages;
    state.counters["pcl_MB"] = static_cast<double>(std::filesystem::file_size(pclPath)) / 1e6;
}

BENCHMARK(BM_RenderPcl)
    ->ArgsProduct({{'J', 'H', 'G'}, {1000, 5000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// `count` blocks of `length` lines with a blank line between neighbours.
std::vector<quarnell::Block> blocksOf(int count, int length) {
    std::vector<quarnell::Block> blocks(static_cast<std::size_t>(count));
    int line = 0;
    for (quarnell::Block& block : blocks) {
        for (int k = 0; k < length; ++k) block.lines.push_back(line++);
        ++line;
    }
    return blocks;
}

// 240 blocks of 1 line and 30 blocks of 15 lines: 479 lines either way.
void BM_SelectGroups(benchmark::State& state) {
    const auto many = blocksOf(240, 1);
    const auto few = blocksOf(30, 15);
    constexpr int kCalls = 2000;
    const auto cut = [](const std::vector<quarnell::Block>& blocks) {
        for (int k = 0; k < kCalls; ++k) benchmark::DoNotOptimize(quarnell::selectGroups(blocks, 4));
    };
    BesideTimes t = sampleBeside(
        kSamples, [] {}, [&] { cut(few); }, [&] { cut(many); });
    for (std::vector<double>* times : {&t.floor, &t.op})
        for (double& seconds : *times) seconds /= kCalls;
    report(state, t, 240.0 / 30, "us");  // linear in the blocks
    state.SetLabel("240 blocks beside 30, 4 groups; figures per call");
}

BENCHMARK(BM_SelectGroups)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
