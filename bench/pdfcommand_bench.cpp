// `Quarnell --print --pdf` on days of 400 and 5000 reports, in a WIN mode
// (the canvas drawn straight into the PDF file) and a PCL mode (the stream
// kept in a temporary file and read back side by side): the program as a
// user starts it, on the offscreen platform, timed from the spawn to its end
// beside its floor, the same file work done with plain calls (reading the day
// file once and writing a new file of the PDF's bytes). peak_RSS_MB is the
// program's largest resident set (the kernel's count for the child, which
// starts from the pages this process has resident when it forks: the day is
// made in a child of its own, and the program runs before the PDF is read):
// a day twelve times as long should take about the same memory.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/LargeDay.h"

extern char** environ;

namespace {

using quarnell::bench::Profile;

// Runs the program with args on profile's day and waits for its end.
quarnell::bench::ChildRun runProgram(const Profile& profile, const std::vector<std::string>& args) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("USERPROFILE=", 0) != 0 && entry.rfind("HOME=", 0) != 0 &&
            entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(entry);
    }
    for (const std::string& own :
         {"USERPROFILE=" + profile.folder(), "HOME=" + profile.folder(), "TMPDIR=" + profile.folder(),
          "XDG_RUNTIME_DIR=" + profile.folder() + "run", std::string("QT_QPA_PLATFORM=offscreen")})
        env.push_back(own);
    quarnell::bench::ChildRun run = quarnell::bench::runChild(QUARNELL_PROGRAM, args, env);
    if (!run.succeeded) throw std::runtime_error("--print --pdf failed");
    return run;
}

constexpr int kSamples = 3;

// range(0): reports; range(1): the print mode.
void BM_PrintPdf(benchmark::State& state) {
    // The day is generated in a child of its own, so that this process stays
    // small for the program's children (see above).
    const Profile profile(1);
    if (const pid_t maker = ::fork(); maker == 0) {
        quarnell::SampleDayOptions options;
        options.reports = static_cast<int>(state.range(0));
        quarnell::writeSampleDayFile(profile.base() + "Data/Quarnell.DAT", options);
        ::_exit(0);
    } else {
        int made = 0;
        ::waitpid(maker, &made, 0);
    }
    const std::string pdf = profile.folder() + "day.pdf";
    const std::vector<std::string> args{"--print", "--mode", std::to_string(state.range(1)), "--pdf", pdf};
    std::string bytes;
    double peak = 0;
    quarnell::bench::BesideTimes t;
    try {
        // The program's runs first: this process holds nothing large while
        // they run.
        for (int k = 0; k < kSamples; ++k) {
            const quarnell::bench::ChildRun run = runProgram(profile, args);
            t.op.push_back(run.seconds);
            peak = std::max(peak, run.peakMB);
        }
        std::ifstream in(pdf, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        bytes = all.str();
        for (int k = 0; k < kSamples; ++k) {
            const auto floorStart = quarnell::bench::Clock::now();
            quarnell::bench::readOnce(profile.base() + "Data/Quarnell.DAT");
            quarnell::bench::writeNewFile(profile.folder() + "floor.pdf", bytes);
            t.floor.push_back(quarnell::bench::secondsSince(floorStart));
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) state.SetIterationTime(quarnell::bench::median(t.op));
    quarnell::bench::reportBeside(state, t, 0);
    state.counters["peak_RSS_MB"] = peak;
    state.counters["pdf_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

BENCHMARK(BM_PrintPdf)->Apply(quarnell::bench::shortAndLongDayInBothKinds);

}  // namespace

BENCHMARK_MAIN();
