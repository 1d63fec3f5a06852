// The shared start sequence over a temporary profile, as --print and the
// window run it: every step in its order, the report list of the day, and
// the front's say over an installation file that cannot be read.
#include "app/Folders.h"
#include "app/StartSteps.h"
#include "io/FileError.h"
#include "tests/support/IoFaults.h"
#include "tests/support/TempProfile.h"
#include "tools/sample/SampleDay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quarnell {
namespace {

using testing::failReadsOf;
using testing::ScopedSeam;
using testing::TempProfile;

// Records what the sequence tells it; rethrows an unreadable file when asked to.
struct RecordingFront : StartFront {
    bool stopOnUnreadable = false;
    std::vector<StartStep> done;
    std::vector<std::string> told;
    int textsWritten = 0;

    void writeBuiltInTexts(const AppState&) override { ++textsWritten; }
    void unreadable(const FileError& error, const std::string& goesOnWith) override {
        if (stopOnUnreadable) throw error;
        told.push_back(goesOnWith);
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

// An identification or counter file that cannot be read: the window's front
// goes on with the default, --print's front stops before the built-in texts.
TEST(StartSequence, AnUnreadableInstallationFileIsTheFrontsToJudge) {
    for (const char* file : {"Exec/Quarnell.ID", "Exec/Quarnell.CNT"}) {
        for (const bool stop : {false, true}) {
            TempProfile profile;
            profile.write("Exec/Quarnell.ID", "K123\r\n");
            profile.write("Exec/Quarnell.CNT", "0042\r\n");
            AppState state = startedState();
            RecordingFront front;
            front.stopOnUnreadable = stop;
            StartedDay day;
            {
                ScopedSeam seam(failReadsOf(file));
                if (stop) {
                    EXPECT_THROW(runStartSequence(state, front, day), FileError) << file;
                } else {
                    runStartSequence(state, front, day);
                }
            }
            EXPECT_EQ(front.textsWritten, stop ? 0 : 1) << file;
            if (stop) continue;
            EXPECT_EQ(front.told, std::vector<std::string>{std::string(file) == "Exec/Quarnell.ID"
                                                               ? "the identification 0000"
                                                               : "the print count 0000"});
            EXPECT_EQ(state.installationId, std::string(file) == "Exec/Quarnell.ID" ? "0000" : "K123");
            EXPECT_EQ(state.printCount, std::string(file) == "Exec/Quarnell.CNT" ? 0 : 42);
        }
    }
}

}  // namespace
}  // namespace quarnell
