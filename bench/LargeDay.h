#pragma once
// Shared by the benchmarks: a large generated day in a temporary base folder,
// the plain file copy that every measurement is set beside, the loop that
// times an operation beside that copy, and the benchmark programs' main.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/ProgramFiles.h"
#include "tools/sample/SampleDay.h"

namespace quarnell::bench {

// Over 1000 reports, most of the bytes in E reports: about 19 MB of text.
inline constexpr int LargeDayReports = 1020;

// A temporary base folder ("…/") with Data/Quarnell.DAT holding a large day
// of `reports` reports. Removed with everything in it when the object goes.
class LargeDay {
public:
    explicit LargeDay(int reports = LargeDayReports) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarnell-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern + "/";
        std::filesystem::create_directories(folder_ + DataFolder);
        options_.reports = reports;
        options_.raceDay = 19000;
        options_.seed = 1;
        text_ = makeSampleText(options_);
        writeSampleDayFile(datPath(), options_);
    }
    ~LargeDay() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    LargeDay(const LargeDay&) = delete;
    LargeDay& operator=(const LargeDay&) = delete;

    const std::string& folder() const { return folder_; }
    std::string datPath() const { return folder_ + DataFolder + DayFileName; }
    std::string txtPath() const { return folder_ + DayTextFile; }
    const std::string& text() const { return text_; }  // the generated text, before encoding

private:
    SampleDayOptions options_;
    std::string folder_;
    std::string text_;
};

// Copies a file with one 64 KiB buffer: the yardstick of reading and writing
// the same bytes once.
inline std::uintmax_t plainCopy(const std::string& from, const std::string& to) {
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
