// The day's data steps, each timed beside its floor in the same run (several
// samples of the pair; minimum and median of each, and their ratios beside the
// aim):
// - the start-up chain (decoding the day file, splitting the text, building
//   the index with the E trims) on days of 1000 and 5000 reports, beside a
//   plain program that reads the day file once and creates the same final
//   files with the same bytes in the same folder (aim: 1.3), and beside the
//   same plain program putting the day text on the disk as a durable write
//   does (fsync of the file, then of its folder);
// - the join at close on days of many small reports, beside a plain program
//   that reads the same report files, writes the day text (put on the disk, as
//   the join puts it) and removes the 2N files; once right after the split
//   ("fresh") and once with the report files on the disk ("synced", as a close
//   finds them after some minutes) (aim: 1.5); close_min/med_ms is the part
//   before the lock is let go (the text written, the files deleted or moved
//   aside once a deletion waits on the disk), the
//   rest is their deletion; QUARNELL_BENCH_MILLION=1 adds a day of 10^6
//   reports;
// - decoding, splitting and the index alone, beside a read/write copy of their
//   bytes into a new file (no aim: where the chain's time goes).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/StartSteps.h"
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

using quarnell::bench::copyFile;
using quarnell::bench::LargeDay;
using quarnell::bench::TempFolder;

constexpr int kIterations = 7;
LargeDay* day = nullptr;
std::vector<std::string> reportNames;  // of the split done before the benchmarks run

// A file the start-up chain leaves in the base folder, with its bytes.
struct FinalFile {
    std::string name;
    std::string bytes;
};

void removeReportFiles(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& tag : names) {
        ::unlink((folder + tag).c_str());
        ::unlink((folder + quarnell::twinName(tag)).c_str());
    }
}

// The floor of the start-up chain: the day file read once, the day text
// written beside the old one and renamed over it, then every report file and
// twin created new in the same folder with its bytes. durable: the day text
// is put on the disk before the rename and its folder after it.
void chainFloor(const LargeDay& large, const std::vector<FinalFile>& finals, bool durable) {
    using namespace quarnell::bench;
    readOnce(large.datPath());
    const std::string part = large.txtPath() + ".part";
    writeNewFile(part, finals.front().bytes, durable);
    if (std::rename(part.c_str(), large.txtPath().c_str()) != 0) throw std::runtime_error("cannot rename");
    if (durable) syncFolder(large.folder());
    for (std::size_t k = 1; k < finals.size(); ++k)
        writeNewFile(large.folder() + finals[k].name, finals[k].bytes);
}

// The chain as the main window runs it at start (the schedule list is there:
// the start writes it before).
std::vector<std::string> runChain(quarnell::AppState& app) {
    quarnell::decodeDay(app);
    std::vector<std::string> display;
    for (const quarnell::ListEntry& entry : quarnell::loadDayReports(app, quarnell::ScheduleLoad::Always))
        display.push_back(entry.text);
    return display;
}

void writeSchedule(const std::string& folder) {
    quarnell::writeAllBytesSafely(folder + "SimoDump.LST", " 1:05 - 1 Tam  -  6.0f\r\n");
}

void BM_StartupChain(benchmark::State& state) {
    const int samples = state.range(0) > 2000 ? 5 : kIterations;
    const LargeDay large(static_cast<int>(state.range(0)));
    writeSchedule(large.folder());
    quarnell::AppState app;
    app.baseFolder = large.folder();
    runChain(app);
    std::vector<FinalFile> finals{{"Quarnell.TXT", quarnell::readAllBytes(large.txtPath())}};
    for (const std::string& tag : app.reportNames)
        for (const std::string& name : {tag, quarnell::twinName(tag)})
            finals.push_back({name, quarnell::readAllBytes(large.folder() + name)});
    double bytes = 0;
    for (const FinalFile& f : finals) bytes += static_cast<double>(f.bytes.size());

    // As after a close: the day text is there, the report files are not.
    const auto afterClose = [&] { removeReportFiles(large.folder(), app.reportNames); };
    quarnell::bench::BesideTimes t = quarnell::bench::sampleBeside(
        samples, afterClose, [&] { chainFloor(large, finals, false); },
        [&] { benchmark::DoNotOptimize(runChain(app)); });
    const quarnell::bench::BesideTimes durable = quarnell::bench::sampleBeside(
        samples, afterClose, [&] { chainFloor(large, finals, true); }, [] {});
    for (auto _ : state) state.SetIterationTime(quarnell::bench::median(t.op));
    quarnell::bench::reportBeside(state, t, 1.3);
    state.counters["durable_floor_min_ms"] = quarnell::bench::minimum(durable.floor) * 1e3;
    state.counters["durable_floor_med_ms"] = quarnell::bench::median(durable.floor) * 1e3;
    state.counters["durable_ratio_med"] =
        quarnell::bench::median(t.op) / quarnell::bench::median(durable.floor);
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

// The floor of the join: the same report files read, the day text written
// beside the old one, put on the disk and renamed over it, then the 2N files
// removed.
void joinFloor(const std::string& folder, const std::vector<std::string>& names) {
    using namespace quarnell::bench;
    std::string text;
    for (const std::string& tag : names) {
        const int in = ::open((folder + tag).c_str(), O_RDONLY);
        char buffer[1 << 16];
        for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(in);
    }
    const std::string txt = folder + "Quarnell.TXT";
    writeNewFile(txt + ".part", text, true);
    if (std::rename((txt + ".part").c_str(), txt.c_str()) != 0) throw std::runtime_error("cannot rename");
    syncFolder(folder);
    removeReportFiles(folder, names);
}

// range(0): reports; range(1): 1 when the report files are on the disk.
void BM_Join(benchmark::State& state) {
    const TempFolder base;
    const std::string text = manyReportsText(static_cast<int>(state.range(0)));
    const bool synced = state.range(1) != 0;
    std::vector<std::string> names;
    std::vector<std::string> floorNames;
    const auto prepare = [&] {
        quarnell::writeAllBytesSafely(base.path() + "Quarnell.TXT", text);
        quarnell::splitReports(base.path(), names);
        floorNames = names;
        if (synced) quarnell::bench::syncFileSystemOf(base.path());
    };
    const int samples = state.range(0) >= 100000 ? 3 : 5;
    // The close's join: the text written and the files moved aside, until the
    // lock is let go; then their deletion, which no one waits for.
    std::vector<std::string> retired;
    std::vector<double> untilRelease;
    const quarnell::bench::BesideTimes t = quarnell::bench::sampleBeside(
        samples, prepare, [&] { joinFloor(base.path(), floorNames); },
        [&] {
            const auto start = quarnell::bench::Clock::now();
            quarnell::joinReports(base.path(), names, {}, &retired);
            untilRelease.push_back(quarnell::bench::secondsSince(start));
            quarnell::removeRetiredFiles(retired);
        });
    for (auto _ : state) state.SetIterationTime(quarnell::bench::median(t.op));
    quarnell::bench::reportBeside(state, t, 1.5);
    state.counters["close_med_ms"] = quarnell::bench::median(untilRelease) * 1e3;
    state.counters["close_min_ms"] = quarnell::bench::minimum(untilRelease) * 1e3;
    state.SetLabel(synced ? "files on the disk" : "fresh");
    state.counters["reports"] = static_cast<double>(state.range(0));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// The single steps beside a plain copy of the bytes they read.
void BM_Decode(benchmark::State& state) {
    quarnell::bench::measureBesideFloor(
        state, 0, [] {}, [] { copyFile(day->datPath(), day->folder() + "copy.bin"); },
        [] { quarnell::decodeDayFile(day->datPath(), day->txtPath(), "0000"); });
}

void BM_Split(benchmark::State& state) {
    std::vector<std::string> names;
    quarnell::bench::measureBesideFloor(
        state, 0, [&] { removeReportFiles(day->folder(), names); },
        [] { copyFile(day->txtPath(), day->folder() + "copy.bin"); },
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
                    copyFile(day->folder() + quarnell::twinName(tag), day->folder() + "copy.bin");
        },
        [&] { display = quarnell::buildIndex(day->folder(), reportNames, settings, true); });
    state.counters["entries"] = static_cast<double>(display.size());
}

BENCHMARK(BM_StartupChain)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Join)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Index)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* million = std::getenv("QUARNELL_BENCH_MILLION"); million != nullptr && million[0] == '1')
        benchmark::RegisterBenchmark("BM_Join", BM_Join)
            ->Args({1000000, 1})
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return quarnell::bench::runOnLargeDay(argc, argv, day, [] {
        quarnell::decodeDayFile(day->datPath(), day->txtPath(), "0000");
        writeSchedule(day->folder());
        quarnell::splitReports(day->folder(), reportNames);
    });
}
