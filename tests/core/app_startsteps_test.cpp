// The shared start sequence over a temporary profile, as --print and the
// window run it: every step in its order, the report list of the day, the
// front's say over an installation file that cannot be read, and the day's
// steps on a worker thread beside the window's building giving what the
// sequence in one thread gives.
#include "app/Folders.h"
#include "app/StartSteps.h"
#include "io/FileError.h"
#include "tests/support/IoFaults.h"
#include "tests/support/TempProfile.h"
#include "tools/sample/SampleDay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace quarnell {
namespace {

using testing::failReadsOf;
using testing::failWritesOf;
using testing::ScopedSeam;
using testing::TempProfile;

// Records what the sequence tells it; rethrows an unreadable file when asked to.
struct RecordingFront : StartFront {
    bool stopOnUnreadable = false;
    std::vector<StartStep> done;
    std::vector<std::string> told;
    int textsWritten = 0;

    void writeBuiltInTexts(const AppState&) override { ++textsWritten; }
    void unreadable(const FileError& error, const std::string& message) override {
        if (stopOnUnreadable) throw error;
        told.push_back(message.substr(message.find('\n') + 1));
    }
    void tell(const std::string& message) override { told.push_back(message); }
    void stepDone(StartStep step) override { done.push_back(step); }
};

AppState startedState() {
    AppState state;
    state.env = Environment::capture();
    resolveFolders(state);
    return state;
}

TEST(StartSequence, RunsEveryStepInOrderAndReturnsTheCheckedList) {
    TempProfile profile;
    writeSampleDayFile(profile.path("Data/Quarnell.DAT"), {});
    profile.write("Exec/Quarnell.OPT", "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nD7\r\n");
    profile.write("SimoDump.LST", " 1:05 - 1 Tam\r\n");
    AppState state = startedState();
    RecordingFront front;
    StartedDay day;
    runStartSequence(state, front, day);

    EXPECT_EQ(front.done, std::vector<StartStep>(std::begin(StartSequence), std::end(StartSequence)));
    EXPECT_TRUE(front.told.empty());
    EXPECT_EQ(front.textsWritten, 1);
    EXPECT_TRUE(day.settingsOwned);
    // Flags D: mode 5 with legal paper.
    EXPECT_EQ(state.print.mode, 5);
    EXPECT_TRUE(state.print.legal);
    EXPECT_FALSE(state.print.duplex);
    ASSERT_FALSE(state.reportNames.empty());
    bool anyChecked = false;
    for (const ListEntry& entry : day.entries) {
        if (entry.text.empty()) continue;
        EXPECT_EQ(entry.checked, entry.text[0] != 'X') << entry.text;
        anyChecked = anyChecked || entry.checked;
    }
    EXPECT_TRUE(anyChecked);
}

// An identification, counter or settings file that cannot be read: the
// window's front goes on with the defaults, --print's front stops before the
// built-in texts.
TEST(StartSequence, AnUnreadableInstallationFileIsTheFrontsToJudge) {
    struct Case {
        const char* file;
        const char* goesOnWith;  // the message's second line begins so
    };
    const Case cases[] = {
        {"Exec/Quarnell.ID", "The start goes on with the identification 0000."},
        {"Exec/Quarnell.CNT", "The start goes on with the print count 0000."},
        {"Exec/Quarnell.OPT", "The start goes on with the default settings;"},
    };
    for (const Case& c : cases) {
        for (const bool stop : {false, true}) {
            TempProfile profile;
            profile.write("Exec/Quarnell.ID", "K123\r\n");
            profile.write("Exec/Quarnell.CNT", "0042\r\n");
            profile.write("Exec/Quarnell.OPT", "0000\r\nAX\r\n@K\r\n3A\r\n");
            AppState state = startedState();
            RecordingFront front;
            front.stopOnUnreadable = stop;
            StartedDay day;
            {
                ScopedSeam seam(failReadsOf(c.file));
                if (stop) {
                    EXPECT_THROW(runStartSequence(state, front, day), FileError) << c.file;
                } else {
                    runStartSequence(state, front, day);
                }
            }
            EXPECT_EQ(front.textsWritten, stop ? 0 : 1) << c.file;
            if (stop) continue;
            ASSERT_EQ(front.told.size(), 1u) << c.file;
            EXPECT_EQ(front.told[0].rfind(c.goesOnWith, 0), 0u) << front.told[0];
            const std::string file = c.file;
            EXPECT_EQ(state.installationId, file == "Exec/Quarnell.ID" ? "0000" : "K123");
            EXPECT_EQ(state.printCount, file == "Exec/Quarnell.CNT" ? 0 : 42);
            EXPECT_EQ(state.settings.reportKinds, file == "Exec/Quarnell.OPT" ? "AXE" : "AX");
            EXPECT_EQ(day.settingsOwned, file != "Exec/Quarnell.OPT");
        }
    }
}

}  // namespace
}  // namespace quarnell

namespace quarnell {
namespace {

// Everything the front hears, in order, each on the thread that ran the
// sequence and never while alongside runs.
struct TracingFront : RecordingFront {
    std::vector<std::string> heard;
    std::thread::id caller = std::this_thread::get_id();
    bool inAlongside = false;
    int alongsideRuns = 0;
    const AppState* state = nullptr;

    void check() const {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_FALSE(inAlongside);
    }
    void unreadable(const FileError& error, const std::string& message) override {
        check();
        heard.push_back("unreadable " + message);
        RecordingFront::unreadable(error, message);
    }
    void tell(const std::string& message) override {
        check();
        heard.push_back("tell " + message);
    }
    void raceDateKnown() override {
        check();
        heard.push_back("race date " + state->raceDate);
    }
    DayLoadProgress dayLoadProgress() override {
        check();
        return {[this](std::size_t, std::size_t) { check(); }, [this](std::size_t) { check(); }};
    }
    void stepDone(StartStep step) override {
        check();
        heard.push_back("done " + std::to_string(static_cast<int>(step)));
    }
    std::function<void()> alongside() {
        return [this] {
            check();
            ++alongsideRuns;
            inAlongside = true;
            std::this_thread::yield();
            inAlongside = false;
        };
    }
};

// Every file of the folder tree under base with its bytes.
std::map<std::string, std::string> filesUnder(const TempProfile& profile) {
    std::map<std::string, std::string> files;
    const std::string base = profile.baseFolder();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base))
        if (entry.is_regular_file()) {
            const std::string relative = entry.path().string().substr(base.size());
            files[relative] = profile.read(relative);
        }
    return files;
}

// The day's steps on the worker: the same files, list, messages and end as
// the sequence in one thread, for a whole day, a day that tells something
// (its load then runs on the calling thread) and a step that fails before,
// at and after the worker's start.
TEST(StartSequence, TheDayDecodedBesideTheWindowGivesWhatTheOneThreadGives) {
    struct Case {
        const char* what;
        int cutAtBlocks;      // 0: the whole day file
        const char* failing;  // writes (or, for the settings, reads) of this file fail
        bool stopOnUnreadable;
        const char* lastDone;  // the last step the front hears done
    };
    const Case cases[] = {
        {"a whole day", 0, "", false, "done 7"},
        {"a cut download", 4, "", false, "done 7"},
        {"a day text that cannot be written", 0, "Quarnell.TXT", false, "done 5"},
        {"a report file that cannot be written", 0, "~", false, "done 6"},
        {"a settings file --print stops at", 0, "Exec/Quarnell.OPT", true, "done 1"},
    };
    for (const Case& c : cases) {
        struct Outcome {
            std::vector<std::string> heard;
            std::string error;
            std::vector<ListEntry> entries;
            std::map<std::string, std::string> files;
            std::vector<std::string> reportNames;
        };
        const auto start = [&c](bool alongside) {
            TempProfile profile;
            writeSampleDayFile(profile.path("Data/Quarnell.DAT"), {.reports = 40});
            if (c.cutAtBlocks > 0)
                profile.write("Data/Quarnell.DAT",
                              profile.read("Data/Quarnell.DAT").substr(0, c.cutAtBlocks * 4096 + 100));
            profile.write("Exec/Quarnell.OPT", "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nD7\r\n");
            profile.write("SimoDump.LST", " 1:05 - 1 Tam\r\n");
            AppState state = startedState();
            TracingFront front;
            front.state = &state;
            front.stopOnUnreadable = c.stopOnUnreadable;
            StartedDay day;
            Outcome outcome;
            try {
                const std::string failing = c.failing;
                ScopedSeam seam(failing.empty()                  ? IoSeam{}
                                : failing == "Exec/Quarnell.OPT" ? failReadsOf(failing)
                                                                 : failWritesOf(failing));
                if (alongside) {
                    runStartSequence(state, front, day, front.alongside());
                } else {
                    runStartSequence(state, front, day);
                }
            } catch (const FileError& error) {
                outcome.error = error.what();
            }
            EXPECT_EQ(front.alongsideRuns, alongside ? 1 : 0) << c.what;
            outcome.heard = front.heard;
            outcome.entries = day.entries;
            outcome.files = filesUnder(profile);
            outcome.reportNames = state.reportNames;
            // The profile's folder differs between the two runs; messages
            // name it in the system's own form (on Windows with backslashes).
            const auto withoutFolder = [](std::string& text) {
                static const std::regex folder("quarnell-profile-[A-Za-z0-9]+");
                text = std::regex_replace(text, folder, "quarnell-profile-X");
            };
            withoutFolder(outcome.error);
            for (std::string& heard : outcome.heard) withoutFolder(heard);
            return outcome;
        };
        const Outcome one = start(false);
        const Outcome beside = start(true);
        std::string lastDone;
        for (const std::string& heard : one.heard)
            if (heard.rfind("done ", 0) == 0) lastDone = heard;
        EXPECT_EQ(lastDone, c.lastDone) << c.what;
        EXPECT_EQ(beside.heard, one.heard) << c.what;
        EXPECT_EQ(beside.error, one.error) << c.what;
        EXPECT_EQ(one.error.empty(), std::string(c.lastDone) == "done 7") << c.what << ": " << one.error;
        EXPECT_EQ(beside.entries, one.entries) << c.what;
        EXPECT_EQ(beside.reportNames, one.reportNames) << c.what;
        EXPECT_EQ(beside.files, one.files) << c.what;
        if (c.cutAtBlocks == 0 && one.error.empty()) {
            EXPECT_GT(one.entries.size(), 40u) << c.what;
        }
    }
}

}  // namespace
}  // namespace quarnell
