#ifdef _WIN32
#include <gtest/gtest.h>

TEST(InstanceLock, AppliesToPosixOnly) {
    GTEST_SKIP()
        << "The lock file, its fallback in /tmp and the children made with fork() are POSIX's; on Windows "
           "the seam's contract test (platform_platform_test) runs the lock against a second process";
}
#else
#include "app/InstanceLock.h"
#include "tests/support/PlantedEntry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quarnell {
namespace {

using testing::plantEntry;

// A profile name of its own per test and process, so parallel runs never meet.
std::string uniqueProfile(const char* tag) {
    return "/nonexistent/quarnell-lock-test-" + std::string(tag) + "-" + std::to_string(::getpid()) + "/";
}

// Forks a child that takes the lock, reports through a pipe and then sleeps
// until it is killed. Returns the child's pid once it holds the lock.
pid_t holdInChild(const std::string& profile) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        InstanceLock lock(profile);
        char ok = lock.acquire(2000) ? '1' : '0';
        if (::write(fds[1], &ok, 1) != 1) ::_exit(3);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char ok = 0;
    ssize_t got = ::read(fds[0], &ok, 1);
    ::close(fds[0]);
    if (got != 1 || ok != '1') return -1;
    return pid;
}

void killChild(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(InstanceLock, SecondHolderTimesOutAfterTheWait) {
    const std::string profile = uniqueProfile("held");
    pid_t child = holdInChild(profile);
    ASSERT_GT(child, 0);
    InstanceLock second(profile);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(second.acquire(300));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(second.error().empty()) << second.error();
    killChild(child);
    std::filesystem::remove(second.lockPath());
}

TEST(InstanceLock, KilledHolderLeavesNoLastingBlock) {
    const std::string profile = uniqueProfile("killed");
    pid_t child = holdInChild(profile);
    ASSERT_GT(child, 0);
    killChild(child);
    InstanceLock next(profile);
    EXPECT_TRUE(next.acquire(2000));
    EXPECT_TRUE(next.held());
    std::filesystem::remove(next.lockPath());
}

TEST(InstanceLock, ReleasedWhenTheHolderIsDestroyed) {
    const std::string profile = uniqueProfile("scoped");
    {
        InstanceLock first(profile);
        ASSERT_TRUE(first.acquire(0));
        InstanceLock second(profile);
        EXPECT_FALSE(second.acquire(0));
    }
    InstanceLock again(profile);
    EXPECT_TRUE(again.acquire(0));
    std::filesystem::remove(again.lockPath());
}

TEST(InstanceLock, OtherProfilesDoNotCollide) {
    InstanceLock a(uniqueProfile("a"));
    InstanceLock b(uniqueProfile("b"));
    EXPECT_NE(a.lockPath(), b.lockPath());
    EXPECT_TRUE(a.acquire(0));
    EXPECT_TRUE(b.acquire(0));
    EXPECT_NE(a.lockPath().find("!Quarnell@@@"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(a.lockPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::filesystem::remove(a.lockPath());
    std::filesystem::remove(b.lockPath());
}

// Two copies on one base folder meet at its own lock file, however the folder
// is spelled and whether or not XDG_RUNTIME_DIR is set.
TEST(InstanceLock, CopiesOnOneBaseFolderSeeEachOtherWhateverTheirEnvironment) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarnell-lock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string base = pattern + "/Marrowfen/Quarnell/";
    std::filesystem::create_directories(base);
    std::filesystem::create_directory_symlink(pattern, pattern + "-link");
    const std::string runtime = pattern + "/run";
    std::filesystem::create_directories(runtime);
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";

    const std::string spellings[] = {
        pattern + "//Marrowfen/Quarnell/",  // a profile with a trailing slash
        pattern + "/Marrowfen/Quarnell",    // no final slash
        pattern + "/./Marrowfen/../Marrowfen/Quarnell/",
        pattern + "-link/Marrowfen/Quarnell/",  // through a link
    };
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::chmod(runtime.c_str(), 0700);
    pid_t child = holdInChild(base);
    ASSERT_GT(child, 0);
    ::unsetenv("XDG_RUNTIME_DIR");  // an su or ssh login
    for (const std::string& spelling : spellings) {
        InstanceLock second(spelling);
        EXPECT_FALSE(second.acquire(0)) << spelling;
        EXPECT_EQ(second.lockPath(), pattern + "/Marrowfen/Quarnell/Quarnell.LCK") << spelling;
    }
    killChild(child);
    InstanceLock after(base + "/");
    EXPECT_TRUE(after.acquire(0));
    if (oldRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    std::filesystem::remove(pattern + "-link");
    std::filesystem::remove_all(pattern);
}

TEST(InstanceLock, SymbolicLinkAtTheNameIsRefused) {
    const std::string profile = uniqueProfile("link");
    const std::string path = InstanceLock::lockPathFor(profile);
    const std::string target = path + ".target";
    std::filesystem::remove(path);
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    InstanceLock lock(profile);
    EXPECT_FALSE(lock.acquire(0));
    EXPECT_NE(lock.error().find(path), std::string::npos) << lock.error();
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::remove(path);
}

// Whatever stands at Quarnell.LCK that is not a plain file is refused at once,
// with a message naming the file and what stands there; a FIFO is never
// waited on (it would block the open until some writer came).
TEST(InstanceLock, AnythingButAPlainFileAtTheNameIsRefusedAtOnce) {
    for (const std::string kind : {"fifo", "link", "folder"}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarnell-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const std::string at = pattern + "/Quarnell.LCK";
        const std::string words = plantEntry(kind, at);
        ASSERT_NE(words, "") << kind;
        std::future<std::pair<bool, std::string>> taken = std::async(std::launch::async, [&pattern] {
            InstanceLock lock(pattern + "/");
            const bool ok = lock.acquire(0);
            return std::make_pair(ok, lock.error());
        });
        if (taken.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Lets a hung open of the FIFO go on, so that the test can end.
            const int writer = ::open(at.c_str(), O_WRONLY | O_NONBLOCK);
            ADD_FAILURE() << kind << ": the lock waits on what stands at its name";
            taken.wait();
            if (writer >= 0) ::close(writer);
        }
        const auto [ok, error] = taken.get();
        EXPECT_FALSE(ok) << kind;
        EXPECT_NE(error.find("\"" + at + "\""), std::string::npos) << kind << ": " << error;
        EXPECT_NE(error.find(words), std::string::npos) << kind << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(at + ".target")) << kind;
        std::filesystem::remove_all(pattern);
    }
}

// The fallback (here: the base folder does not exist) is met by every copy of
// the user, whatever XDG_RUNTIME_DIR, TMPDIR or HOME each one has.
TEST(InstanceLock, FallbackIsOneForEveryEnvironmentOfTheUser) {
    const std::string profile = uniqueProfile("fallback");
    std::string pattern = (std::filesystem::temp_directory_path() / "quarnell-lock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string runtimeA = pattern + "/a", runtimeB = pattern + "/b";
    std::filesystem::create_directories(runtimeA);
    std::filesystem::create_directories(runtimeB);
    const char* names[] = {"XDG_RUNTIME_DIR", "TMPDIR"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value != nullptr) saved.emplace_back(name, value);
    }
    ::setenv("XDG_RUNTIME_DIR", runtimeA.c_str(), 1);
    ::setenv("TMPDIR", runtimeA.c_str(), 1);
    const pid_t child = holdInChild(profile);
    ASSERT_GT(child, 0);
    const std::string held = InstanceLock::lockPathFor(profile);
    for (const char* runtime : {runtimeB.c_str(), static_cast<const char*>(nullptr)}) {
        for (const char* name : names) {
            if (runtime != nullptr)
                ::setenv(name, runtime, 1);
            else
                ::unsetenv(name);
        }
        InstanceLock second(profile);
        EXPECT_FALSE(second.acquire(0)) << (runtime ? runtime : "unset");
        EXPECT_TRUE(second.error().empty()) << second.error();
        EXPECT_EQ(second.lockPath(), held);
    }
    killChild(child);
    for (const char* name : names) ::unsetenv(name);
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    std::filesystem::remove(held);
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace quarnell
#endif  // _WIN32
