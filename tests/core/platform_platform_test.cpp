// The contract of the seam to the operating system, one table that both sides
// run: the POSIX side here, the Win32 side under Wine (the windows preset).
// A file is created anew and never written through what stood at its name (a
// stale file, a second name of another file, a link), a replace moves over
// the old file in one step, a failed write keeps the old file, only a plain
// file is read or taken as the lock, and the lock held by a second process is
// refused until that process ends.
#include "io/FileError.h"
#include "io/TextFile.h"
#include "platform/Library.h"
#include "platform/Platform.h"
#include "tests/support/IoFaults.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quarnell {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A constant rather than an #ifdef around the cases, so the cases marked posixOnly are still
// compiled on Windows and only skipped when run.
constexpr bool kWindows =
#ifdef _WIN32
    true;
#else
    false;
#endif

// Old and new text have the same length, 15 bytes, so a test that looked only at the size could
// not tell them apart; the cases compare contents.
const std::string kOld = "the old bytes\r\n";
const std::string kNew = "the new bytes\r\n";

// Creates path through the seam and writes bytes into it.
platform::Status createWith(const std::string& path, const std::string& bytes) {
    // Each step runs only if the one before succeeded, and the first failure is what the caller
    // gets. The status of close counts too, because a system may report a failed write only then.
    platform::File file;
    platform::Status status = platform::createNew(path, 0644, file);
    if (status.ok()) status = file.write(bytes);
    if (status.ok()) status = file.close();
    return status;
}

// Returns the bytes read up to the end or up to a failure; status tells the two apart. Whatever
// status held before the call is overwritten.
std::string readThrough(const std::string& path, platform::Status& status) {
    platform::File file;
    status = platform::openForReading(path, file);
    std::string bytes;
    char buffer[256];
    std::size_t got = 0;
    // A successful read of zero bytes is the end of the file. The assignment inside the condition
    // keeps the last status for the caller, so a failed read ends the loop as well.
    while (status.ok() && (status = file.read(buffer, sizeof buffer, got)).ok() && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

// One rule of the contract. ASSERT_ macros return from the function they stand in, so a failed one
// ends only this check and the table goes on with the next case.
struct Case {
    const char* what;
    bool posixOnly;  // symbolic links need a privilege on Windows, and Wine makes none
    std::function<void(const TempFolder&)> check;
};

const Case kCases[] = {
    {"create makes a new file that holds what was written", false,
     [](const TempFolder& dir) {
         ASSERT_TRUE(createWith(dir / "new", kNew).ok());
         EXPECT_EQ(dir.read("new"), kNew);
         EXPECT_EQ(platform::entryKind(dir / "new"), platform::EntryKind::File);
     }},
    {"create over a stale file replaces it", false,
     [](const TempFolder& dir) {
         // The stale file holds 30 bytes and the new text 15. Writing over it in place without
         // cutting it would leave 15 old bytes at the end.
         dir.write("stale", kOld + kOld);
         ASSERT_TRUE(createWith(dir / "stale", kNew).ok());
         EXPECT_EQ(dir.read("stale"), kNew);
     }},
    {"create over a planted second name (hard link) leaves the other file's bytes", false,
     [](const TempFolder& dir) {
         dir.write("victim", kOld);
         // Both names now lead to the same file. Opening planted and truncating it would destroy
         // victim, so the name has to be taken away before the new file is made.
         fs::create_hard_link(dir / "victim", dir / "planted");
         ASSERT_TRUE(createWith(dir / "planted", kNew).ok());
         EXPECT_EQ(dir.read("victim"), kOld);
         EXPECT_EQ(dir.read("planted"), kNew);
         // The names must no longer lead to one file; equal contents alone would not settle that.
         EXPECT_FALSE(fs::equivalent(dir / "victim", dir / "planted"));
     }},
    {"create over a symbolic link leaves its target and makes a plain file", true,
     [](const TempFolder& dir) {
         dir.write("victim", kOld);
         fs::create_symlink(dir / "victim", dir / "planted");
         ASSERT_TRUE(createWith(dir / "planted", kNew).ok());
         EXPECT_EQ(dir.read("victim"), kOld);
         // The link must not be followed here: if it still stood, following it would reach victim,
         // a plain file, and the check would pass wrongly.
         EXPECT_EQ(platform::entryKind(dir / "planted", platform::Links::DoNotFollow),
                   platform::EntryKind::File);
     }},
    {"create over a dangling symbolic link makes nothing where it points", true,
     [](const TempFolder& dir) {
         // The link's target does not exist. An open that creates files and follows links would
         // make it there, outside the name asked for.
         fs::create_symlink(dir / "nowhere", dir / "planted");
         ASSERT_TRUE(createWith(dir / "planted", kNew).ok());
         EXPECT_FALSE(fs::exists(dir / "nowhere"));
     }},
    {"create over a folder fails and leaves the folder", false,
     [](const TempFolder& dir) {
         fs::create_directory(dir / "folder");
         // A file inside makes the folder non-empty, so removing it as an empty folder cannot make
         // room for the new file.
         dir.write("folder/inside", kOld);
         EXPECT_FALSE(createWith(dir / "folder", kNew).ok());
         EXPECT_EQ(dir.read("folder/inside"), kOld);
     }},
    {"replace moves over the old file, and the moved name is gone", false,
     [](const TempFolder& dir) {
         dir.write("target", kOld);
         dir.write("target.part", kNew);
         // The source name has to vanish and the target has to carry the new bytes, as a rename
         // does; a copy would leave target.part behind.
         ASSERT_TRUE(platform::replace(dir / "target.part", dir / "target").ok());
         EXPECT_EQ(dir.read("target"), kNew);
         EXPECT_FALSE(dir.exists("target.part"));
     }},
    {"replace over a symbolic link replaces the link, not its target", true,
     [](const TempFolder& dir) {
         dir.write("victim", kOld);
         fs::create_symlink(dir / "victim", dir / "target");
         dir.write("target.part", kNew);
         // A rename acts on the name itself, so the link gives way and the file it pointed to
         // keeps its bytes.
         ASSERT_TRUE(platform::replace(dir / "target.part", dir / "target").ok());
         EXPECT_EQ(dir.read("victim"), kOld);
         EXPECT_EQ(platform::entryKind(dir / "target", platform::Links::DoNotFollow),
                   platform::EntryKind::File);
     }},
    {"a failed write keeps the old file and leaves no part file", false,
     [](const TempFolder& dir) {
         dir.write("kept", kOld);
         // Set up before the call, so that writeAllBytesSafely meets a failing write. It must then
         // throw, leave the old bytes under the real name and clear away its own kept.part.
         testing::ScopedSeam seam(testing::failWritesOf("kept", 3));
         EXPECT_THROW(writeAllBytesSafely(dir / "kept", kNew + kNew), FileError);
         EXPECT_EQ(dir.read("kept"), kOld);
         EXPECT_FALSE(dir.exists("kept.part"));
     }},
    {"reading takes a plain file only, and says what stands there", false,
     [](const TempFolder& dir) {
         dir.write("plain", kOld);
         platform::Status status;
         EXPECT_EQ(readThrough(dir / "plain", status), kOld);
         EXPECT_TRUE(status.ok()) << status.reason();
         fs::create_directory(dir / "folder");
         // A folder and a missing name must give different failures, so a caller can tell a wrong
         // kind of entry from none at all.
         readThrough(dir / "folder", status);
         EXPECT_EQ(status.failure(), platform::Failure::NotRegular) << status.reason();
         readThrough(dir / "missing", status);
         EXPECT_EQ(status.failure(), platform::Failure::NotFound) << status.reason();
     }},
    {"reading at an offset takes the bytes there, while the file is being written", false,
     [](const TempFolder& dir) {
         // This handle stays open for the whole case, so the second open below also shows that a
         // file still being written can be opened for reading.
         platform::File writing;
         ASSERT_TRUE(platform::createNew(dir / "growing", 0644, writing).ok());
         ASSERT_TRUE(writing.write(kOld).ok());
         platform::File reading;
         ASSERT_TRUE(platform::openForReading(dir / "growing", reading).ok());
         const auto at = [&reading](std::uint64_t offset, std::size_t size) {
             std::string bytes(size, '\0');
             std::size_t got = 0;
             EXPECT_TRUE(reading.readAt(offset, bytes.data(), size, got).ok());
             // Cut to the bytes really read, so a short read appears as a shorter string and not
             // as one padded with zero bytes.
             bytes.resize(got);
             return bytes;
         };
         EXPECT_EQ(at(4, 3), kOld.substr(4, 3));
         EXPECT_EQ(at(0, 100), kOld);
         // Reading at or past the end succeeds with zero bytes; it is not a failure.
         EXPECT_EQ(at(kOld.size(), 10), "");  // at the end, and past it
         EXPECT_EQ(at(kOld.size() + 10, 10), "");
         ASSERT_TRUE(writing.write(kNew).ok());  // the reads moved nothing
         // The new text starts at offset 15, right after the old one, and the reader that was
         // opened earlier sees the growth.
         EXPECT_EQ(at(kOld.size(), 100), kNew);
         EXPECT_EQ(at(0, 3), kOld.substr(0, 3));
     }},
    {"remove takes the link away, never its target", true,
     [](const TempFolder& dir) {
         dir.write("victim", kOld);
         fs::create_symlink(dir / "victim", dir / "link");
         // The name must be gone even when looked at without following links, while the file
         // behind it keeps its bytes.
         ASSERT_TRUE(platform::remove(dir / "link").ok());
         EXPECT_EQ(dir.read("victim"), kOld);
         EXPECT_EQ(platform::entryKind(dir / "link", platform::Links::DoNotFollow),
                   platform::EntryKind::None);
     }},
    {"findBytes: the first place at or after from, bytes of any value", false,
     [](const TempFolder&) {
         // The length is given because the text contains a zero byte, at which a plain C string
         // would end. The matches of "ab" lie at 0, 5 and 10.
         const std::string text("ab\0c ab\xC4\xC4 ab", 12);
         EXPECT_EQ(platform::findBytes(text, "ab"), 0u);
         EXPECT_EQ(platform::findBytes(text, "ab", 1), 5u);
         EXPECT_EQ(platform::findBytes(text, std::string_view("\0c", 2)), 2u);
         EXPECT_EQ(platform::findBytes(text, "\xC4\xC4 ab"), 7u);
         EXPECT_EQ(platform::findBytes(text, "ab", 10), 10u);  // at the very end
         EXPECT_EQ(platform::findBytes(text, "ab", 11), std::string_view::npos);
         // A start beyond the end finds nothing and is no error.
         EXPECT_EQ(platform::findBytes(text, "ab", 99), std::string_view::npos);
         // An empty pattern is never found, unlike with std::string_view::find, which would return
         // 0 here.
         EXPECT_EQ(platform::findBytes(text, ""), std::string_view::npos);
         EXPECT_EQ(platform::findBytes("", "a"), std::string_view::npos);
         EXPECT_EQ(platform::findBytes("ab", "abc"), std::string_view::npos);
     }},
    {"the lock takes a plain file only", false,
     [](const TempFolder& dir) {
         fs::create_directory(dir / "Quarnell.LCK");
         platform::ProcessLock lock;
         const platform::Status status = platform::openLockFile(dir / "Quarnell.LCK", lock);
         EXPECT_EQ(status.failure(), platform::Failure::NotRegular) << status.reason();
         // The reason must name what stands there, so that a message shown to a user explains the
         // refusal.
         EXPECT_NE(status.reason().find("a folder"), std::string::npos) << status.reason();
     }},
};

TEST(Platform, ContractOfTheSeam) {
    for (const Case& c : kCases) {
        if (kWindows && c.posixOnly) continue;
        SCOPED_TRACE(c.what);
        // Each case gets an empty folder of its own, so names such as victim and planted can be
        // used again.
        TempFolder dir("quarnell-platform");
        c.check(dir);
    }
}

// --- the lock against a second process ----------------------------------------

std::string selfPath;  // this test program, for the child

// The child: takes the lock at lockPath, says so by making readyPath, and
// holds it until stopPath appears (30 s at most).
int holdLock(const std::string& lockPath, const std::string& readyPath, const std::string& stopPath) {
    platform::ProcessLock lock;
    // Exit code 2 means that the lock was not taken and 3 that the ready file could not be made;
    // the parent expects 0.
    if (!platform::openLockFile(lockPath, lock).ok() || !lock.tryTake().ok()) return 2;
    // Made only after the lock is taken, so the parent may treat this file as proof that the lock
    // is held.
    if (!createWith(readyPath, "held\r\n").ok()) return 3;
    // The limit of 600 waits of 50 ms keeps the child from staying forever if the parent stops
    // before it makes the stop file.
    for (int i = 0; i < 600 && !fs::exists(stopPath); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}

// Starts this program as a child holding the lock; returns a handle to wait on.
std::intptr_t startHolder(const std::vector<std::string>& args) {
#ifdef _WIN32
    // The C run-time passes arguments on unquoted: each is quoted here.
    std::vector<std::string> quoted;
    for (const std::string& arg : args) quoted.push_back("\"" + arg + "\"");
    // The pointers lead into selfPath and quoted, so quoted has to be complete first: a later
    // push_back could move its strings.
    std::vector<const char*> argv{selfPath.c_str()};
    for (const std::string& arg : quoted) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    // Returns at once with a process handle that waitForHolder can wait on, or -1 if the start
    // failed.
    return ::_spawnv(_P_NOWAIT, selfPath.c_str(), argv.data());
#else
    // The parent gets the child's id, or -1 if no process could be made, the same failure value as
    // on Windows. The child replaces itself with a fresh run of this program; if that fails it
    // leaves through _exit with 127, without running the parent's exit handlers or going on with
    // the tests.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{selfPath.data()};
        // execv takes pointers to non-const characters, so they are taken from a copy that the
        // child owns.
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(selfPath.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
#endif
}

int waitForHolder(std::intptr_t child) {
#ifdef _WIN32
    int status = -1;
    ::_cwait(&status, child, 0);
    return status;
#else
    int status = 0;
    ::waitpid(static_cast<pid_t>(child), &status, 0);
    // A child ended by a signal has no exit code; -1 then differs from each code that holdLock
    // returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(Platform, LockHeldByASecondProcessIsRefusedUntilItEnds) {
    TempFolder dir("quarnell-platform");
    const std::string lockPath = dir / "Quarnell.LCK";
    // Together with the program name these four arguments make the argc of 5 that main looks for.
    const std::intptr_t child = startHolder({"--hold-lock", lockPath, dir / "ready", dir / "stop"});
    ASSERT_NE(child, -1);
    // Waits up to 20 s, less than the 30 s the child holds the lock, so a child that is only slow
    // to start still holds it when the checks run.
    for (int i = 0; i < 400 && !dir.exists("ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(dir.exists("ready")) << "the second process never took the lock";

    platform::ProcessLock lock;
    ASSERT_TRUE(platform::openLockFile(lockPath, lock).ok());
    // Busy is the expected answer, and the same lock object must still be usable for another try
    // below.
    EXPECT_EQ(lock.tryTake().failure(), platform::Failure::Busy);
    dir.write("stop", "");
    // Waiting for the process to end, not just for the stop file, makes the next try certain: by
    // then the child holds nothing.
    EXPECT_EQ(waitForHolder(child), 0);
    // The system released the lock with the process.
    EXPECT_TRUE(lock.tryTake().ok());
}

// A library loaded while running: a system library and its function are
// found; a missing library, or a missing function, says so.
TEST(Platform, LibrariesLoadedWhileRunning) {
#ifdef _WIN32
    const char* present = "kernel32.dll";
    const char* function = "GetTickCount";
#else
    // The C library's run-time name on Linux with glibc, which this program already uses there, so
    // the load needs no extra file.
    const char* present = "libc.so.6";
    const char* function = "getpid";
#endif
    std::string problem;
    void* library = platform::loadLibrary(present, problem);
    ASSERT_NE(library, nullptr) << problem;
    EXPECT_NE(platform::librarySymbol(library, function), nullptr);
    EXPECT_EQ(platform::librarySymbol(library, "quarnellNoSuchFunction"), nullptr);
    // A null library, as a failed load returns, gives a null symbol, so the caller need not check
    // in between.
    EXPECT_EQ(platform::librarySymbol(nullptr, function), nullptr);

    // Cleared so that any text found afterwards must come from the failed load.
    problem.clear();
    EXPECT_EQ(platform::loadLibrary("quarnell-no-such-library.so.9", problem), nullptr);
    EXPECT_FALSE(problem.empty());
}

}  // namespace
}  // namespace quarnell

int main(int argc, char** argv) {
    // Checked before GoogleTest starts: in this mode the program is only the lock holder, and it
    // must run no tests or it would start children of its own.
    if (argc == 5 && std::string(argv[1]) == "--hold-lock")
        return quarnell::holdLock(argv[2], argv[3], argv[4]);
#ifdef _WIN32
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    quarnell::selfPath = self;
#else
    // Resolves the link to the real path of the running program, which does not depend on how it
    // was started or on the current folder. It has to be set before the tests run, because
    // startHolder reads it.
    quarnell::selfPath = std::filesystem::canonical("/proc/self/exe").string();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
