// The start to the first report on screen: the program on a profile whose
// day file holds 60 reports, beside a minimal Qt Widgets program showing a
// 10 KB text (its floor, aim 1.3), both started the same way (posix_spawn,
// the same environment, QT_QPA_PLATFORM=offscreen unless the caller sets
// another, QUARNELL_FIRST_PAINT=1) and timed from the spawn to the moment each
// prints after its first paint. Each run ends with the program's own close,
// so every start finds the files a close leaves. Also the peak memory of both
// (the largest resident set up to the first paint), and the program on a day
// of 1000 reports.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/LargeDay.h"
#include "tools/sample/SampleDay.h"

extern char** environ;

namespace {

using quarnell::bench::TempFolder;

struct Run {
    double seconds = 0;  // spawn to first paint
    double peakMB = 0;   // largest resident set up to the first paint
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The environment of every start: ours, with the profile and the probe set.
std::vector<std::string> startEnvironment(const std::string& profile) {
    std::vector<std::string> env;
    const auto ours = [](const std::string& entry) {
        for (const char* own : {"USERPROFILE=", "HOME=", "XDG_RUNTIME_DIR=", "QUARNELL_"})
            if (entry.rfind(own, 0) == 0) return true;
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (!ours(*e)) env.push_back(*e);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("USERPROFILE=" + profile);
    env.push_back("HOME=" + profile);
    env.push_back("XDG_RUNTIME_DIR=" + profile + "run");
    env.push_back("QUARNELL_FIRST_PAINT=1");
    return env;
}

// Starts program, waits for its "first-paint" line and its end.
Run runOnce(const char* program, const std::vector<std::string>& env) {
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const long long start = monotonicNs();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) throw std::runtime_error(std::string("cannot start ") + program);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::size_t at = text.find("first-paint ");
    if (at == std::string::npos) throw std::runtime_error(std::string(program) + " printed no first paint");
    Run run;
    run.seconds = static_cast<double>(std::atoll(text.c_str() + at + 12) - start) / 1e9;
    if (const std::size_t peak = text.find("peak-kb ", at); peak != std::string::npos)
        run.peakMB = static_cast<double>(std::atol(text.c_str() + peak + 8)) / 1024.0;
    return run;
}

// A profile with the installed tree and a day file of `reports` reports.
class Profile {
public:
    explicit Profile(int reports) {
        for (const char* sub : {"Data", "Exec", "Help", "Archive"})
            std::filesystem::create_directories(base() + sub);
        std::filesystem::create_directories(folder_.path() + "run");
        std::filesystem::permissions(folder_.path() + "run", std::filesystem::perms::owner_all);
        quarnell::SampleDayOptions options;
        options.reports = reports;
        quarnell::writeSampleDayFile(base() + "Data/Quarnell.DAT", options);
    }
    const std::string& folder() const { return folder_.path(); }
    std::string base() const { return folder_.path() + "Marrowfen/Quarnell/"; }

private:
    TempFolder folder_;
};

void BM_StartToFirstReport(benchmark::State& state) {
    const Profile profile(static_cast<int>(state.range(0)));
    const std::vector<std::string> env = startEnvironment(profile.folder());
    runOnce(QUARNELL_PROGRAM, env);  // the first start writes the settings and help files
    quarnell::bench::BesideTimes t;
    double programPeak = 0;
    double minimalPeak = 0;
    for (auto _ : state) {
        const Run floor = runOnce(QUARNELL_MINIMAL_WINDOW, env);
        const Run program = runOnce(QUARNELL_PROGRAM, env);
        t.floor.push_back(floor.seconds);
        t.op.push_back(program.seconds);
        minimalPeak = std::max(minimalPeak, floor.peakMB);
        programPeak = std::max(programPeak, program.peakMB);
        state.SetIterationTime(program.seconds);
    }
    quarnell::bench::reportBeside(state, t, state.range(0) <= 60 ? 1.3 : 0);
    state.counters["reports"] = static_cast<double>(state.range(0));
    state.counters["peak_MB"] = programPeak;
    state.counters["minimal_peak_MB"] = minimalPeak;
}

BENCHMARK(BM_StartToFirstReport)
    ->Arg(60)
    ->Arg(1000)
    ->Iterations(11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
