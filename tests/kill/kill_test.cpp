// Kill tests: the child program runs the day's file work (KillDay.h) and is
// killed part-way, at the Nth file step (create, write, sync, rename, delete)
// and at random times; after each kill every file the user keeps is its old or
// its new complete version, the day file is untouched, and no report of the
// day is lost: the day text holds every report, or it is still yesterday's
// text and the day file is there to decode again.
//
// KILL_RUNS=N sets the number of runs (default 300): every file step first,
// then random times.
#include "io/TextFile.h"
#include "tests/kill/KillDay.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quarnell;
using namespace quarnell::testing;
namespace fs = std::filesystem;

namespace {
using Snapshot = std::map<std::string, std::optional<std::string>>;

Snapshot take(const std::string& base, const std::vector<std::string>& files) {
    Snapshot snapshot;
    for (const std::string& file : files)
        snapshot[file] = fileExists(base + file) ? std::optional(readAllBytes(base + file)) : std::nullopt;
    return snapshot;
}

struct ChildRun {
    int lastStep = -1;  // the index of the last step begun
    bool completed = false;
    bool killed = false;
    long steps = 0;  // when completed
    std::string output;
};

// Runs the child on base; killAt > 0 kills it at that file step, killAfter > 0
// kills it from outside after that time.
ChildRun runChild(const std::string& base, long killAt, std::chrono::microseconds killAfter = {}) {
    // Everything the child needs is made before the fork: other threads of
    // this test may hold the allocator's lock at that moment.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!std::string_view(*e).starts_with("QUARNELL_KILL_AT=")) env.emplace_back(*e);
    if (killAt > 0) env.push_back("QUARNELL_KILL_AT=" + std::to_string(killAt));
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = QUARNELL_KILL_CHILD;
    std::string folder = base;
    char* const argv[] = {program.data(), folder.data(), nullptr};

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);  // the copy is without O_CLOEXEC
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (killAfter.count() > 0) {
        std::this_thread::sleep_for(killAfter);
        ::kill(pid, SIGKILL);
    }
    ChildRun run;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::size_t at = 0;
    while ((at = run.output.find("step ", at)) != std::string::npos) {
        run.lastStep = std::atoi(run.output.c_str() + at + 5);
        at += 5;
    }
    if (const std::size_t total = run.output.find("steps "); total != std::string::npos)
        run.steps = std::atol(run.output.c_str() + total + 6);
    return run;
}

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareKillBase(root_ + "template/");
        steps_ = killSteps();
        reference();
    }

    // The day in full, in this process: the state of every file before each
    // step and at the end, and the day's report names.
    void reference() {
        KillDay day;
        day.base = fresh();
        std::vector<std::string> files = keptFiles();
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            before_.push_back(take(day.base, files));
            reports_.push_back(take(day.base, day.names));
            steps_[i].run(day);
            if (i == 1) tags_ = day.names;
        }
        before_.push_back(take(day.base, files));
        reports_.push_back(take(day.base, tags_));
        yesterday_ = *before_[0]["Quarnell.TXT"];
    }

    // A copy of the prepared base folder; slot: one per child running at a time.
    std::string fresh(int slot = 0) {
        const std::string base = root_ + "base" + std::to_string(slot) + "/";
        fs::remove_all(base);
        fs::copy(root_ + "template", base, fs::copy_options::recursive);
        return base;
    }

    // What a run killed during step s may leave.
    void check(const std::string& base, const ChildRun& run, const std::string& what) {
        // A child killed before its first step stands before step 0.
        const std::size_t s =
            run.completed ? steps_.size() : static_cast<std::size_t>(std::max(run.lastStep, 0));
        ASSERT_LE(s, steps_.size()) << what;
        const std::size_t next = std::min(s + 1, steps_.size());
        for (const auto& [file, now] : take(base, keptFiles())) {
            EXPECT_TRUE(now == before_[s][file] || now == before_[next][file])
                << what << ": " << file << " is neither its old nor its new version (during "
                << (s < steps_.size() ? steps_[s].name : "the end") << ")";
        }
        if (s < steps_.size() && steps_[s].keepsReports) {
            for (const std::string& tag : tags_) {
                const std::optional<std::string> now = take(base, {tag})[tag];
                EXPECT_TRUE(now == reports_[s][tag] || now == reports_[next][tag])
                    << what << ": report " << tag << " is neither old nor new (during " << steps_[s].name
                    << ")";
            }
        }
        const std::string text = fileExists(base + "Quarnell.TXT") ? readAllBytes(base + "Quarnell.TXT") : "";
        if (text == yesterday_) return;  // the day file is still there to decode
        for (const std::string& tag : tags_)
            EXPECT_NE(text.find("@" + tag), std::string::npos) << what << ": report " << tag << " is lost";
    }

    quarnell::testing::TempFolder folder_{"quarnell-kill"};
    const std::string root_ = folder_.path();
    std::vector<KillStep> steps_;
    std::vector<Snapshot> before_;
    std::vector<Snapshot> reports_;
    std::vector<std::string> tags_;
    std::string yesterday_;
};
}  // namespace

TEST_F(KillTest, EveryFileIsOldOrNewAndNoReportIsLost) {
    const char* runsText = std::getenv("KILL_RUNS");
    const long runs = runsText != nullptr ? std::max(1L, std::atol(runsText)) : 300;

    const auto start = std::chrono::steady_clock::now();
    const ChildRun full = runChild(fresh(), 0);
    const auto duration =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(full.completed) << full.output;
    ASSERT_GT(full.steps, 10);
    std::printf("%ld file steps; a full run takes %ld us\n", full.steps, static_cast<long>(duration.count()));
    check(root_ + "base0/", full, "the full run");

    // Every file step while the runs last, spread evenly when there are fewer
    // runs than steps; then kills at random times. A few children run at once,
    // each on a base folder of its own.
    struct Plan {
        long killAt;
        long killAfter;  // microseconds
    };
    std::vector<Plan> plans;
    const long stepRuns = std::min(runs, full.steps);
    for (long i = 0; i < stepRuns; ++i) plans.push_back({1 + i * full.steps / stepRuns, 0});
    std::mt19937 random(20261221);
    std::uniform_int_distribution<long> delay(1, std::max(2L, static_cast<long>(duration.count())));
    for (long i = stepRuns; i < runs; ++i) plans.push_back({0, delay(random)});

    constexpr std::size_t kAtOnce = 4;
    for (std::size_t first = 0; first < plans.size() && !HasFailure(); first += kAtOnce) {
        const std::size_t count = std::min(kAtOnce, plans.size() - first);
        std::vector<std::string> bases(count);
        std::vector<ChildRun> results(count);
        std::vector<std::thread> children;
        for (std::size_t k = 0; k < count; ++k) {
            bases[k] = fresh(static_cast<int>(k));
            const Plan plan = plans[first + k];
            children.emplace_back([&, k, plan] {
                results[k] = runChild(bases[k], plan.killAt, std::chrono::microseconds(plan.killAfter));
            });
        }
        for (std::thread& child : children) child.join();
        for (std::size_t k = 0; k < count; ++k) {
            const Plan plan = plans[first + k];
            const std::string what = plan.killAt > 0
                                         ? "killed at file step " + std::to_string(plan.killAt)
                                         : "killed after " + std::to_string(plan.killAfter) + " us";
            if (plan.killAt > 0) {
                EXPECT_TRUE(results[k].killed) << what << ": " << results[k].output;
            }
            check(bases[k], results[k], what);
        }
    }
}
