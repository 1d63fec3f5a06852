// scripts/check-layers over small planted trees: each include that runs up the
// layers is refused with a message naming the file, the line, the file it
// brings in and the rule, whatever form the include takes (the compiler
// resolves it); the includes the layers allow pass.
#ifdef _WIN32
#include <gtest/gtest.h>

TEST(Layers, AppliesToPosixOnly) {
    GTEST_SKIP() << "The layer check is a bash script of the source tree; it runs on the build machine, not "
                    "on the target";
}
#else
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <iterator>
#include <string>
#include <vector>

using quarnell::testing::TempFolder;

namespace {

struct Planted {
    const char* file;
    const char* text;  // the planted lines, after a first "#include <string>"
    bool allowed;
    const char* names = "";  // refused: what the message names beside the file
};

// Files the planted includes bring in, each empty but for "#pragma once";
// a tree holds those its planted lines name.
const char* const kStock[] = {
    "app/StartSteps.h",
    "app/Thing.hpp",
    "app/qt/MainForm.h",
    "app/qt/MainView.h",
    "archive/Archive.h",
    "io/FileError.h",
    "platform/Platform.h",
    "data/Split.h",
    "io/TextFile.h",
    "odds/RescaleOdds.h",
    "preview/PclSheets.h",
    "preview/qt/PreviewWindow.h",
    "print/PrintJob.h",
    "print/Printer.h",
    "print/RawSpooler.h",
    "print/cups/CupsSpooler.h",
    "print/qt/ProgressPrinter.h",
    "print/qt/QtPrinter.h",
    "schedule/ScheduleJob.h",
    "schedule/qt/SimoOpts.h",
    "settings/Settings.h",
    "state/AppState.h",
    "state/DayLoad.h",
    "state/Prompter.h",
    "ui/qt/MainView.h",
    "tests/support/TempFolder.h",
    "tools/sample/SampleDay.h",
};

// Runs the check over root; returns its exit status and leaves its messages in out.
int checkLayers(const TempFolder& root, std::string& out) {
    const std::string command = "bash '" QUARNELL_SOURCE_DIR "/scripts/check-layers' '" + root.path() +
                                "' 2>'" + root.path() + "messages'";
    const int status = std::system(command.c_str());
    out = root.read("messages");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void plantTree(const TempFolder& root, const Planted& c, const std::string& alsoNamed = "") {
    namespace fs = std::filesystem;
    const std::string names = c.text + alsoNamed;
    for (const char* stock : kStock) {
        if (names.find(stock) == std::string::npos) continue;
        fs::create_directories(fs::path(root / stock).parent_path());
        root.write(stock, "#pragma once\n");
    }
    fs::create_directories(root / "ui/qt");
    root.write("ui/qt/EditForm.ui", "<ui/>\n");
    fs::create_directories(fs::path(root / c.file).parent_path());
    root.write(c.file, std::string("#pragma once\n#include <string>\n") + c.text + "\n");
}

}  // namespace

TEST(Layers, BackwardIncludesAreRefusedAndDownwardOnesPass) {
    const Planted cases[] = {
        // One order, bottom-up: platform < io < settings < data < odds < find
        // < scratch < state < archive < ui < print < schedule < preview < app.
        {"data/ListEntry.h", "#include \"state/AppState.h\"", false, "state/AppState.h"},
        {"platform/Platform.h", "#include \"io/FileError.h\"", false, "io/FileError.h"},
        {"io/ByteStream.cpp", "#include \"platform/Platform.h\"", true},
        // The operating system's headers only in the platform's own folders
        // (a host reads its own platform's headers only).
        {"io/TextFile.cpp", "#include <unistd.h>", false, "operating system"},
        {"io/TextFile.cpp", "#include \"sys/stat.h\"", false, "operating system"},
        {"app/qt/BuiltInTexts.cpp", "#include <sys/stat.h>", false, "operating system"},
        {"print/cups/CupsSpooler.cpp", "#include <windows.h>", false, "windows.h"},
        {"platform/posix/Files.cpp", "#include <sys/stat.h>", true},
        {"platform/win32/Files.cpp", "#include <windows.h>", true},
        {"io/TextFile.cpp", "#include \"settings/Settings.h\"", false, "settings/Settings.h"},
        {"schedule/A.cpp", "#  include \"preview/PclSheets.h\"", false, "preview/PclSheets.h"},
        {"state/AppState.cpp", "#include \"print/PrintJob.h\"", false, "print/PrintJob.h"},
        {"odds/RescaleOdds.cpp", "#include \"archive/Archive.h\"", false, "archive/Archive.h"},
        {"data/Split.cpp", "#include \"io/TextFile.h\"", true},
        {"data/Split.cpp", "#include \"settings/Settings.h\"", true},
        {"state/DayLoad.cpp", "#include \"data/Split.h\"", true},
        {"archive/Archive.h", "#include \"state/Prompter.h\"", true},
        {"print/PrintJob.cpp", "#include \"print/Printer.h\"", true},
        // Forms the compiler resolves and a reading of include lines does not.
        {"data/Split.cpp", "#include \"../state/AppState.h\"", false, "state/AppState.h"},
        {"data/Split.cpp", "#include <state/AppState.h>", false, "state/AppState.h"},
        {"data/Split.cpp", "#include \"data/../state/AppState.h\"", false, "state/AppState.h"},
        {"data/Split.cpp", "#include \"app/Thing.hpp\"", false, "app/Thing.hpp"},
        {"data/Split.hpp", "#include \"state/AppState.h\"", false, "state/AppState.h"},
        {"data/Split.cpp", "#define LATER \"state/AppState.h\"\n#include LATER", false, "state/AppState.h"},
        {"data/Split.cpp", "/* the state */ #include \"state/AppState.h\"", false, "state/AppState.h"},
        {"data/Split.cpp", "#include \\\n    \"state/AppState.h\"", false, "state/AppState.h"},
        {"data/Split.cpp", "#\\\ninclude \"state/AppState.h\"", false, "state/AppState.h"},
        {"data/Split.cpp", "#include \"tests/support/TempFolder.h\"", false, "tests/support/TempFolder.h"},
        {"print/PrintJob.h", "#include \"tools/sample/SampleDay.h\"", false, "tools/sample/SampleDay.h"},
        // The core holds no Qt, no qt/ folder, no libcups, no forms.
        {"print/PrintJob.h", "#include <QString>", false, "Qt"},
        {"data/Lone.h", "#include \"QString\"", false, "Qt"},
        {"archive/Archive.cpp", "#include \"ui/qt/MainView.h\"", false, "ui/qt/MainView.h"},
        {"print/PrintJob.cpp", "#include \"print/cups/CupsSpooler.h\"", false, "print/cups/CupsSpooler.h"},
        {"schedule/SchedulePrint.cpp", "#include <cups/cups.h>", false, "libcups"},
        {"schedule/SchedulePrint.cpp", "#include \"cups/cups.h\"", false, "libcups"},
        {"state/AppState.cpp", "#include \"ui_EditForm.h\"", false, "forms"},
        // print/cups/: the core at or below print, and libcups.
        {"print/cups/CupsSpooler.cpp", "#include <cups/cups.h>", true},
        {"print/cups/CupsSpooler.cpp", "#include \"print/RawSpooler.h\"", true},
        {"print/cups/CupsSpooler.cpp", "#include \"schedule/ScheduleJob.h\"", false,
         "schedule/ScheduleJob.h"},
        {"print/cups/CupsSpooler.cpp", "#include \"print/qt/QtPrinter.h\"", false, "print/qt/QtPrinter.h"},
        // qt/ folders in the same order: the core, print/cups/ and the qt/
        // folders at or below their own layer.
        {"ui/qt/BrowseController.h", "#include \"app/qt/MainView.h\"", false, "app/qt/MainView.h"},
        {"ui/qt/BrowseController.h", "#include \"../../app/qt/MainView.h\"", false, "app/qt/MainView.h"},
        {"ui/qt/ReportListBox.h", "#include \"app/StartSteps.h\"", false, "app/StartSteps.h"},
        {"ui/qt/QtPrompter.cpp", "#include \"print/cups/CupsSpooler.h\"", false, "print/cups/CupsSpooler.h"},
        {"print/qt/PrintController.cpp", "#include \"schedule/qt/SimoOpts.h\"", false,
         "schedule/qt/SimoOpts.h"},
        {"print/qt/PrintController.cpp", "#include \"preview/qt/PreviewWindow.h\"", false,
         "preview/qt/PreviewWindow.h"},
        {"io/qt/Files.cpp", "#include \"data/Split.h\"", false, "data/Split.h"},
        {"schedule/qt/SimoOpts.cpp", "#include \"print/qt/ProgressPrinter.h\"", true},
        {"app/qt/MainForm.cpp", "#include \"ui/qt/MainView.h\"", true},
        {"app/qt/main.cpp", "#include \"print/cups/CupsSpooler.h\"", true},
        {"print/qt/QtPrinter.cpp", "#include <cups/cups.h>", false, "libcups"},
        {"print/qt/QtPrinter.cpp", "#include \"tests/support/TempFolder.h\"", false, "tests/"},
        {"ui/qt/BrowseController.cpp", "#include \"state/DayLoad.h\"", true},
        {"ui/qt/BrowseController.cpp", "#include \"odds/RescaleOdds.h\"", true},
        {"preview/qt/PreviewController.cpp", "#include \"schedule/qt/SimoOpts.h\"", true},
        {"ui/qt/EditForm.cpp", "#include \"ui_EditForm.h\"", true},
        {"ui/qt/EditForm.cpp", "#include <QDialog>", true},
        {"ui/qt/EditForm.h", "#include \"QDialog\"", true},
        // Outside the layers nothing is checked.
        {"tests/qt/any_test.cpp", "#include \"app/qt/MainForm.h\"", true},
    };
    // Each case in a tree of its own, all checked at once.
    struct Outcome {
        int status = -1;
        std::string messages;
    };
    std::vector<std::future<Outcome>> outcomes;
    for (const Planted& c : cases) {
        outcomes.push_back(std::async(std::launch::async, [&c] {
            TempFolder root;
            plantTree(root, c);
            Outcome outcome;
            outcome.status = checkLayers(root, outcome.messages);
            return outcome;
        }));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Planted& c = cases[i];
        const auto [status, messages] = outcomes[i].get();
        if (c.allowed) {
            EXPECT_EQ(status, 0) << c.file << ": " << c.text << "\n" << messages;
        } else {
            EXPECT_EQ(status, 1) << c.file << ": " << c.text << "\n" << messages;
            EXPECT_NE(messages.find(std::string(c.file) + ":"), std::string::npos) << messages;
            EXPECT_NE(messages.find(c.names), std::string::npos) << c.names << "\n" << messages;
        }
    }
}

// A link planted in a lower layer is judged by the file it leads to.
TEST(Layers, ALinkIsJudgedByWhereItLeads) {
    TempFolder root;
    plantTree(root, {"data/Split.cpp", "#include \"data/State.h\"", false}, "state/AppState.h");
    std::filesystem::create_symlink("../state/AppState.h", root / "data/State.h");
    std::string messages;
    EXPECT_EQ(checkLayers(root, messages), 1);
    EXPECT_NE(messages.find("data/Split.cpp:3: includes state/AppState.h"), std::string::npos) << messages;
}

// The tree itself keeps to the layers (the build checks it too).
TEST(Layers, TheSourceTreePasses) {
    TempFolder out;
    const std::string command = "bash '" QUARNELL_SOURCE_DIR "/scripts/check-layers' 2>'" + out.path() + "m'";
    EXPECT_EQ(std::system(command.c_str()), 0) << out.read("m");
}
#endif  // _WIN32
