// The day's data steps, each timed beside its floor in the same run (several
// iterations; minimum and median of each, and their ratios beside the aim):
// - the start-up chain (decoding the day file, splitting the text, building
//   the index with the E trims) on a large day, beside a plain program that
//   reads the day file once and creates the same final files with the same
//   bytes (aim: 1.3);
// - the join at close on days of many small reports, beside the split of the
//   same day (aim: 1.5); QUARNELL_BENCH_MILLION=1 adds a day of 10^6 reports;
// - decoding, splitting and the index alone, beside a plain copy of their
//   bytes into a new file (no aim: where the chain's time goes).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "state/AppState.h"
#include "state/DayLoad.h"
#include "bench/LargeDay.h"
#include "data/Decoder.h"
#include "data/PerfLineTrim.h"
#include "data/ReportIndex.h"
#include "data/ReportTag.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "settings/Settings.h"

namespace {

using quarnell::bench::LargeDay;
using quarnell::bench::plainCopy;
using quarnell::bench::TempFolder;

constexpr int kIterations = 7;
LargeDay* day = nullptr;
std::vector<std::string> reportNames;  // of the split done before the benchmarks run

// A file the start-up chain leaves in the base folder, with its bytes.
struct FinalFile {
    std::string name;
    std::string bytes;
};

void writeWhole(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(fd) != 0)
        throw std::runtime_error("cannot write " + path);
}

// The floor of the start-up chain: the day file read once, then every final
// file created new and written with its bytes in one call.
void chainFloor(const std::string& folder, const std::vector<FinalFile>& finals) {
    const int in = ::open(day->datPath().c_str(), O_RDONLY);
    std::vector<char> buffer(1 << 16);
    while (::read(in, buffer.data(), buffer.size()) > 0) {}
    ::close(in);
    for (const FinalFile& file : finals) writeWhole(folder + file.name, file.bytes);
}

void removeReportFiles(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& tag : names) {
        ::unlink((folder + tag).c_str());
        ::unlink((folder + quarnell::twinName(tag)).c_str());
    }
}

// The chain as the main window runs it at start (the schedule list is there:
// the start writes it before).
std::vector<std::string> runChain(quarnell::AppState& app) {
    quarnell::decodeDayFile(day->datPath(), day->txtPath(), app.installationId);
    std::vector<std::string> display;
    for (const quarnell::ListEntry& entry : quarnell::loadDayReports(app, quarnell::ScheduleLoad::Always))
        display.push_back(entry.text);
    return display;
}

void BM_StartupChain(benchmark::State& state) {
    quarnell::AppState app;
    app.baseFolder = day->folder();
    runChain(app);
    std::vector<FinalFile> finals{{"Quarnell.TXT", quarnell::readAllBytes(day->txtPath())}};
    for (const std::string& tag : app.reportNames)
        for (const std::string& name : {tag, quarnell::twinName(tag)})
            finals.push_back({name, quarnell::readAllBytes(day->folder() + name)});
    const std::string floorFolder = day->folder() + "floor/";
    double bytes = 0;
    for (const FinalFile& f : finals) bytes += static_cast<double>(f.bytes.size());

    quarnell::bench::measureBesideFloor(
        state, 1.3,
        [&] {
            // As after a close: the day text is there, the report files are not.
            removeReportFiles(day->folder(), app.reportNames);
            std::filesystem::remove_all(floorFolder);
            std::filesystem::create_directory(floorFolder);
        },
        [&] { chainFloor(floorFolder, finals); }, [&] { benchmark::DoNotOptimize(runChain(app)); });
    std::filesystem::remove_all(floorFolder);
    state.counters["reports"] = static_cast<double>(app.reportNames.size());
    state.counters["files"] = static_cast<double>(finals.size());
    state.counters["MB"] = bytes / 1e6;
}

// A day of `reports` small reports, a few lines each.
std::string manyReportsText(int reports) {
    std::string text = "heading\r\n";
    char tag[32];
    for (int i = 0; i < reports; ++i) {
        std::snprintf(tag, sizeof tag, "AX%07dTam", i);
        text += std::string("\f@") + tag + " race day\r\n";
        for (int line = 0; line < 3; ++line)
            text += std::string(tag) + " \xB3 line " + std::to_string(line) + std::string(40, '.') + "\r\n";
    }
    return text;
}

void BM_JoinBesideSplit(benchmark::State& state) {
    const TempFolder base;
    const std::string text = manyReportsText(static_cast<int>(state.range(0)));
    std::vector<std::string> names;
    quarnell::bench::measureBesideFloor(
        state, 1.5, [&] { quarnell::writeAllBytesSafely(base.path() + "Quarnell.TXT", text); },
        [&] { quarnell::splitReports(base.path(), names); },
        [&] { quarnell::joinReports(base.path(), names); });
    state.counters["reports"] = static_cast<double>(state.range(0));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// The single steps beside a plain copy of the bytes they read.
void BM_Decode(benchmark::State& state) {
    quarnell::bench::measureBesideFloor(
        state, 0, [] {}, [] { plainCopy(day->datPath(), day->folder() + "copy.bin"); },
        [] { quarnell::decodeDayFile(day->datPath(), day->txtPath(), "0000"); });
}

void BM_Split(benchmark::State& state) {
    std::vector<std::string> names;
    quarnell::bench::measureBesideFloor(
        state, 0, [&] { removeReportFiles(day->folder(), names); },
        [] { plainCopy(day->txtPath(), day->folder() + "copy.bin"); },
        [&] { quarnell::splitReports(day->folder(), names); });
    state.counters["reports"] = static_cast<double>(names.size());
}

// The index of the options dialog (the split's trims not known): it reads the
// twin of every selected E report and rewrites the report file; the floor
// copies the same twins, file by file.
void BM_Index(benchmark::State& state) {
    const quarnell::Settings settings;
    std::vector<std::string> display;
    quarnell::bench::measureBesideFloor(
        state, 0, [] {},
        [&] {
            for (const std::string& tag : reportNames)
                if (quarnell::trimmedByIndex(tag, settings))
                    plainCopy(day->folder() + quarnell::twinName(tag), day->folder() + "copy.bin");
        },
        [&] { display = quarnell::buildIndex(day->folder(), reportNames, settings, true); });
    state.counters["entries"] = static_cast<double>(display.size());
}

BENCHMARK(BM_StartupChain)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinBesideSplit)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Index)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* million = std::getenv("QUARNELL_BENCH_MILLION"); million != nullptr && million[0] == '1')
        benchmark::RegisterBenchmark("BM_JoinBesideSplit", BM_JoinBesideSplit)
            ->Arg(1000000)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return quarnell::bench::runOnLargeDay(argc, argv, day, [] {
        quarnell::decodeDayFile(day->datPath(), day->txtPath(), "0000");
        quarnell::writeAllBytesSafely(day->folder() + "SimoDump.LST", " 1:05 - 1 Tam  -  6.0f\r\n");
        quarnell::splitReports(day->folder(), reportNames);
    });
}
