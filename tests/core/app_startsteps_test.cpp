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
