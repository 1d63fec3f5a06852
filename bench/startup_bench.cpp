// The start to the first report on screen: the program on a profile whose
// day file holds 60 reports, beside a minimal Qt Widgets program showing a
// 10 KB text in one text pane (its floor, aim 1.5), both started the same way
// (bench::runChild, the same environment, QUARNELL_FIRST_PAINT=1) and timed from
// the spawn to the moment each prints after its first paint. The first rows
// run on a real X server as a user has it: a private Xvfb with a window
// manager (openbox), started here; the offscreen platform follows as a
// second row. Each run ends with the program's own close,
// so every start finds the files a close leaves. Also the peak memory of both
// (the largest resident set up to the first paint), and the program on days
// of 1000 and 5000 reports, on both platforms.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <signal.h>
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

// A private X server with a window manager, for as long as the object lives.
// display() is "" when either cannot be started.
class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        if (posix_spawnp(&server_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            server_ = 0;
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return;
        display_ = ":" + number;
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
        env.push_back("DISPLAY=" + display_);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* wmArgv[] = {"openbox", "--sm-disable", nullptr};
        if (posix_spawnp(&manager_, "openbox", nullptr, nullptr, const_cast<char**>(wmArgv), envp.data()) !=
            0) {
            manager_ = 0;
            display_.clear();
            return;
        }
        ::usleep(700 * 1000);  // the window manager takes over the screen
    }
    ~XServer() {
        for (pid_t pid : {manager_, server_}) {
            if (pid <= 0) continue;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t server_ = 0;
    pid_t manager_ = 0;
    std::string display_;
};

XServer* xServer = nullptr;  // from main() to its end

// The environment of every start: ours, with the profile, the platform (the
// X server's display, or offscreen) and the probe set.
std::vector<std::string> startEnvironment(const std::string& profile, bool offscreen) {
    std::vector<std::string> env;
    const auto ours = [](const std::string& entry) {
        for (const char* own : {"USERPROFILE=", "HOME=", "XDG_RUNTIME_DIR=", "QUARNELL_",
                                "QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="})
            if (entry.rfind(own, 0) == 0) return true;
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (!ours(*e)) env.push_back(*e);
    if (offscreen) {
        env.push_back("QT_QPA_PLATFORM=offscreen");
    } else {
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + xServer->display());
    }
    env.push_back("USERPROFILE=" + profile);
    env.push_back("HOME=" + profile);
    env.push_back("XDG_RUNTIME_DIR=" + profile + "run");
    env.push_back("QUARNELL_FIRST_PAINT=1");
    return env;
}

// Starts program, waits for its "first-paint" line and its end.
Run runOnce(const char* program, const std::vector<std::string>& env) {
    const quarnell::bench::ChildRun child = quarnell::bench::runChild(program, {}, env);
    const std::string& text = child.output;
    const std::size_t at = text.find("first-paint ");
    if (at == std::string::npos) throw std::runtime_error(std::string(program) + " printed no first paint");
    Run run;
    run.seconds = static_cast<double>(std::atoll(text.c_str() + at + 12) - child.startNs) / 1e9;
    if (const std::size_t peak = text.find("peak-kb ", at); peak != std::string::npos)
        run.peakMB = static_cast<double>(std::atol(text.c_str() + peak + 8)) / 1024.0;
    return run;
}

using quarnell::bench::Profile;

// range(0): reports; range(1): 1 for the offscreen platform, 0 for the X server.
void BM_StartToFirstReport(benchmark::State& state) {
    const bool offscreen = state.range(1) != 0;
    if (!offscreen && xServer->display().empty()) {
        state.SkipWithError("no X server: Xvfb and openbox are needed (scripts/bench installs them)");
        return;
    }
    const Profile profile(static_cast<int>(state.range(0)));
    const std::vector<std::string> env = startEnvironment(profile.folder(), offscreen);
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
    quarnell::bench::reportBeside(state, t, state.range(0) <= 60 ? 1.5 : 0);
    state.SetLabel(offscreen ? "offscreen" : "X server with a window manager");
    state.counters["reports"] = static_cast<double>(state.range(0));
    state.counters["peak_MB"] = programPeak;
    state.counters["minimal_peak_MB"] = minimalPeak;
}

// The rows of 60 reports, which have an aim, take 31 samples: on a shared
// machine the median of 11 moved by a tenth of the ratio from one run to the next.
BENCHMARK(BM_StartToFirstReport)
    ->Args({60, 0})
    ->Args({60, 1})
    ->Iterations(31)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstReport)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Iterations(11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    XServer server;
    xServer = &server;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    xServer = nullptr;
    return 0;
}
