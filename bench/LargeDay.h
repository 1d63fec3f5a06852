#pragma once
// Shared by the benchmarks: a large generated day in a temporary base folder,
// the plain file copy that every measurement is set beside, the loops that
// time an operation beside its floor, and the benchmark programs' main.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/ProgramFiles.h"
#include "tests/support/TempFolder.h"
#include "tools/sample/SampleDay.h"

namespace quarnell::bench {

// Over 1000 reports, most of the bytes in E reports: about 19 MB of text.
inline constexpr int LargeDayReports = 1020;

// The benchmarks' temporary folders are the tests' own.
using quarnell::testing::TempFolder;

// A temporary base folder ("…/") with Data/Quarnell.DAT holding a large day
// of `reports` reports. Removed with everything in it when the object goes.
class LargeDay {
public:
    explicit LargeDay(int reports = LargeDayReports) {
        std::filesystem::create_directories(folder() + DataFolder);
        options_.reports = reports;
        options_.raceDay = 19000;
        options_.seed = 1;
        text_ = makeSampleText(options_);
        writeSampleDayFile(datPath(), options_);
    }

    const std::string& folder() const { return base_.path(); }
    std::string datPath() const { return folder() + DataFolder + DayFileName; }
    std::string txtPath() const { return folder() + DayTextFile; }
    const std::string& text() const { return text_; }  // the generated text, before encoding

private:
    TempFolder base_{"quarnell-bench"};
    SampleDayOptions options_;
    std::string text_;
};

// Copies a file with one 64 KiB buffer into a new file (one left from the last
// copy is removed first: rewriting an existing file makes the file system flush
// it at close, which no step of the program pays): the yardstick of reading and
// writing the same bytes once.
inline std::uintmax_t plainCopy(const std::string& from, const std::string& to) {
    ::unlink(to.c_str());
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (in == nullptr || out == nullptr) {
        if (in != nullptr) std::fclose(in);
        if (out != nullptr) std::fclose(out);
        throw std::runtime_error("cannot copy " + from);
    }
    std::vector<char> buffer(65536);
    std::uintmax_t total = 0;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
        std::fwrite(buffer.data(), 1, n, out);
        total += n;
    }
    std::fclose(in);
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + to);
    return total;
}

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// For a benchmark with UseManualTime: runs copy() (which returns the bytes it
// copied) and then op() in every iteration; op's time is the iteration's. Sets
// the counters "copy_ms" (the copy's milliseconds per iteration) and "ratio"
// (op's time over the copy's) and the bytes processed (the copies' bytes).
// Returns the bytes of all the copies.
template <typename Copy, typename Op>
double measureBeside(benchmark::State& state, Copy copy, Op op) {
    double copySeconds = 0;
    double opSeconds = 0;
    double bytes = 0;
    for (auto _ : state) {
        const auto copyStart = Clock::now();
        bytes += static_cast<double>(copy());
        copySeconds += secondsSince(copyStart);
        const auto opStart = Clock::now();
        op();
        const double seconds = secondsSince(opStart);
        opSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["copy_ms"] = benchmark::Counter(copySeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = copySeconds > 0 ? opSeconds / copySeconds : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    return bytes;
}

// The times of an operation and of its floor, one pair per iteration, in seconds.
struct BesideTimes {
    std::vector<double> floor;
    std::vector<double> op;
};

inline double minimum(std::vector<double> v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Sets the counters of a measurement beside its floor: the floor's and the
// operation's minimum and median milliseconds, the ratios of the minima and of
// the medians, and the aim for those ratios.
// unit is "ms" or "us".
inline void reportBeside(benchmark::State& state, const BesideTimes& t, double aim,
                         const std::string& unit = "ms") {
    const double scale = unit == "us" ? 1e6 : 1e3;
    state.counters["floor_min_" + unit] = minimum(t.floor) * scale;
    state.counters["floor_med_" + unit] = median(t.floor) * scale;
    state.counters["min_" + unit] = minimum(t.op) * scale;
    state.counters["med_" + unit] = median(t.op) * scale;
    state.counters["ratio_min"] = minimum(t.floor) > 0 ? minimum(t.op) / minimum(t.floor) : 0;
    state.counters["ratio_med"] = median(t.floor) > 0 ? median(t.op) / median(t.floor) : 0;
    if (aim > 0) state.counters["aim"] = aim;
}

// Runs prepare(), floor(), prepare(), op() `samples` times, timing floor and
// op only: for operations too long to repeat as benchmark iterations.
template <typename Prepare, typename Floor, typename Op>
BesideTimes sampleBeside(int samples, Prepare prepare, Floor floor, Op op) {
    BesideTimes t;
    for (int k = 0; k < samples; ++k) {
        prepare();
        auto start = Clock::now();
        floor();
        t.floor.push_back(secondsSince(start));
        prepare();
        start = Clock::now();
        op();
        t.op.push_back(secondsSince(start));
    }
    return t;
}

// For a benchmark with UseManualTime and a fixed number of iterations: in each
// one runs reset() untimed, then floor(), then op(), each timed; op's time is the
// iteration's. Then sets the counters of reportBeside.
template <typename Reset, typename Floor, typename Op>
void measureBesideFloor(benchmark::State& state, double aim, Reset reset, Floor floor, Op op) {
    BesideTimes t;
    for (auto _ : state) {
        reset();
        auto start = Clock::now();
        floor();
        t.floor.push_back(secondsSince(start));
        start = Clock::now();
        op();
        t.op.push_back(secondsSince(start));
        state.SetIterationTime(t.op.back());
    }
    reportBeside(state, t, aim);
}

// The main of a benchmark program over the large day: takes the benchmark
// flags (returns 1 on one it does not know), makes the large day, points `day`
// at it while prepare() and the benchmarks run, and removes it at the end.
template <typename Prepare>
int runOnLargeDay(int argc, char** argv, LargeDay*& day, Prepare prepare) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    LargeDay large;
    day = &large;
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    day = nullptr;
    return 0;
}

}  // namespace quarnell::bench
