#pragma once
// Shared by the benchmarks: a large generated day in a temporary base folder,
// the plain file work that the floors do, the loops that
// time an operation beside its floor, and the benchmark programs' main.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The rows of a memory benchmark of a whole job: days of 400 and of 5000
// reports (range(0)), in the first WIN and the last PCL mode (range(1)), one
// run each, timed by hand.
inline void shortAndLongDayInBothKinds(benchmark::internal::Benchmark* b) {
    b->ArgNames({"reports", "mode"});
    for (const int mode : {0, 7})
        for (const int reports : {400, 5000}) b->Args({reports, mode});
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// What a program started by runChild did.
struct ChildRun {
    std::string output;      // what it wrote to its standard output
    long long startNs = 0;   // CLOCK_MONOTONIC just before it was started
    double seconds = 0;      // from then to its end
    double peakMB = 0;       // its largest resident set, as the kernel counts it
    bool succeeded = false;  // it ended with status 0
};

// Starts program with args (after its name) and env, and waits for its end.
// Forked, not spawned: a child that shares this process's memory until it
// starts the program would carry this process's peak into its own.
inline ChildRun runChild(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
    std::vector<std::string> strings{program};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    ChildRun run;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    run.startNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A profile ("…/", the value of USERPROFILE) with the installed tree and a
// day file of `reports` reports, for the benchmarks that start the program.
class Profile {
public:
    explicit Profile(int reports) {
        for (const char* sub : {"Data", "Exec", "Help", "Archive"})
            std::filesystem::create_directories(base() + sub);
        std::filesystem::create_directories(folder_.path() + "run");
        std::filesystem::permissions(folder_.path() + "run", std::filesystem::perms::owner_all);
        SampleDayOptions options;
        options.reports = reports;
        writeSampleDayFile(base() + "Data/Quarnell.DAT", options);
    }
    const std::string& folder() const { return folder_.path(); }
    std::string base() const { return folder_.path() + "Marrowfen/Quarnell/"; }

private:
    TempFolder folder_;
};

// The floors' own file work, with plain read and write calls and one 1 MiB
// buffer: the least a program can do to read or write the same bytes.
inline constexpr std::size_t FloorBuffer = 1 << 20;

// Reads the whole file once; returns its size.
inline std::uintmax_t readOnce(const std::string& path) {
    const int in = ::open(path.c_str(), O_RDONLY);
    if (in < 0) throw std::runtime_error("cannot read " + path);
    static std::vector<char> buffer(FloorBuffer);
    std::uintmax_t total = 0;
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
        total += static_cast<std::uintmax_t>(n);
    ::close(in);
    return total;
}

// Creates `path` as a new file with `bytes` (one left at the name is removed
// first, as the program removes one before it creates a file); with `sync`
// the file is put on the disk before it is closed.
inline void writeNewFile(const std::string& path, std::string_view bytes, bool sync = false) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, std::min(bytes.size() - done, FloorBuffer));
        if (n <= 0) throw std::runtime_error("cannot write " + path);
        done += static_cast<std::size_t>(n);
    }
    if ((sync && ::fsync(fd) != 0) || ::close(fd) != 0) throw std::runtime_error("cannot write " + path);
}

// Puts the entries of a folder on the disk.
inline void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts everything of the file system that holds `folder` on the disk, so that
// a measurement finds its files there as a user finds them minutes later.
inline void syncFileSystemOf(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// Copies a file into a new file (one left from the last copy is removed
// first) with read and write calls and one 1 MiB buffer: the yardstick of
// reading and writing the same bytes once. Returns the bytes copied.
inline std::uintmax_t copyFile(const std::string& from, const std::string& to) {
    ::unlink(to.c_str());
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (in < 0 || out < 0) {
        if (in >= 0) ::close(in);
        if (out >= 0) ::close(out);
        throw std::runtime_error("cannot copy " + from);
    }
    static std::vector<char> buffer(FloorBuffer);
    std::uintmax_t total = 0;
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;) {
        if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n)
            throw std::runtime_error("cannot write " + to);
        total += static_cast<std::uintmax_t>(n);
    }
    ::close(in);
    if (::close(out) != 0) throw std::runtime_error("cannot write " + to);
    return total;
}

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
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
// the medians, and the aim for those ratios (0 where a row has none: every row
// of a table must have the same counters, or the tabular output shifts them
// under the wrong headings).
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
    state.counters["aim"] = aim;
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
