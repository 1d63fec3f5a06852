// scripts/check-layers over small planted trees: each include that runs up the
// layers is refused with a message naming the file and line; the includes the
// layers allow pass.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using quarnell::testing::TempFolder;

namespace {

struct Planted {
    const char* file;
    const char* include;  // the whole include line
    bool allowed;
};

// Runs the check over root; returns its exit status and leaves its messages in out.
int checkLayers(const TempFolder& root, std::string& out) {
    const std::string command = "bash '" QUARNELL_SOURCE_DIR "/scripts/check-layers' '" + root.path() +
                                "' 2>'" + root.path() + "messages'";
    const int status = std::system(command.c_str());
    out = root.read("messages");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void plant(const TempFolder& root, const std::string& file, const std::string& include) {
    std::filesystem::create_directories(std::filesystem::path(root / file).parent_path());
    root.write(file, "#pragma once\n#include <string>\n" + include + "\n");
}

}  // namespace

TEST(Layers, BackwardIncludesAreRefusedAndDownwardOnesPass) {
    const Planted cases[] = {
        // One order, bottom-up: platform < io < settings < data < odds < find
        // < scratch < state < archive < ui < print < schedule < preview < app.
        {"data/ListEntry.h", "#include \"state/AppState.h\"", false},
        {"platform/Platform.h", "#include \"io/FileError.h\"", false},
        {"io/ByteStream.cpp", "#include \"platform/Platform.h\"", true},
        // The operating system's headers only in the platform's own folders.
        {"io/TextFile.cpp", "#include <unistd.h>", false},
        {"app/qt/BuiltInTexts.cpp", "#include <sys/stat.h>", false},
        {"print/cups/CupsSpooler.cpp", "#include <windows.h>", false},
        {"platform/posix/Files.cpp", "#include <sys/stat.h>", true},
        {"platform/win32/Files.cpp", "#include <windows.h>", true},
        {"io/TextFile.cpp", "#include \"settings/Settings.h\"", false},
        {"schedule/A.cpp", "#  include \"preview/PclSheets.h\"", false},
        {"state/AppState.cpp", "#include \"print/PrintJob.h\"", false},
        {"odds/RescaleOdds.cpp", "#include \"archive/Archive.h\"", false},
        {"data/Split.cpp", "#include \"io/TextFile.h\"", true},
        {"data/Split.cpp", "#include \"settings/Settings.h\"", true},
        {"state/DayLoad.cpp", "#include \"data/Split.h\"", true},
        {"archive/Archive.h", "#include \"state/Prompter.h\"", true},
        {"print/PrintJob.cpp", "#include \"print/Printer.h\"", true},
        // The core holds no Qt, no qt/ folder, no libcups, no forms.
        {"print/PrintJob.h", "#include <QString>", false},
        {"archive/Archive.cpp", "#include \"ui/qt/MainView.h\"", false},
        {"print/PrintJob.cpp", "#include \"print/cups/CupsSpooler.h\"", false},
        {"schedule/SchedulePrint.cpp", "#include <cups/cups.h>", false},
        {"state/AppState.cpp", "#include \"ui_MainForm.h\"", false},
        // print/cups/: the core at or below print, and libcups.
        {"print/cups/CupsSpooler.cpp", "#include <cups/cups.h>", true},
        {"print/cups/CupsSpooler.cpp", "#include \"print/RawSpooler.h\"", true},
        {"print/cups/CupsSpooler.cpp", "#include \"schedule/ScheduleJob.h\"", false},
        {"print/cups/CupsSpooler.cpp", "#include \"print/qt/QtPrinter.h\"", false},
        // qt/ folders in the same order: the core, print/cups/ and the qt/
        // folders at or below their own layer.
        {"ui/qt/BrowseController.h", "#include \"app/qt/MainView.h\"", false},
        {"ui/qt/ReportListBox.h", "#include \"app/StartSteps.h\"", false},
        {"ui/qt/QtPrompter.cpp", "#include \"print/cups/CupsSpooler.h\"", false},
        {"print/qt/PrintController.cpp", "#include \"schedule/qt/SimoOpts.h\"", false},
        {"print/qt/PrintController.cpp", "#include \"preview/qt/PreviewWindow.h\"", false},
        {"io/qt/Files.cpp", "#include \"data/Split.h\"", false},
        {"schedule/qt/SimoOpts.cpp", "#include \"print/qt/ProgressPrinter.h\"", true},
        {"app/qt/MainForm.cpp", "#include \"ui/qt/MainView.h\"", true},
        {"app/qt/main.cpp", "#include \"print/cups/CupsSpooler.h\"", true},
        {"print/qt/QtPrinter.cpp", "#include <cups/cups.h>", false},
        {"ui/qt/BrowseController.cpp", "#include \"state/DayLoad.h\"", true},
        {"ui/qt/BrowseController.cpp", "#include \"odds/RescaleOdds.h\"", true},
        {"preview/qt/PreviewController.cpp", "#include \"schedule/qt/SimoOpts.h\"", true},
        {"ui/qt/EditForm.cpp", "#include \"ui_EditForm.h\"", true},
        {"ui/qt/EditForm.cpp", "#include <QDialog>", true},
        // Outside the layers nothing is checked.
        {"tests/qt/any_test.cpp", "#include \"app/qt/MainForm.h\"", true},
    };
    for (const Planted& c : cases) {
        TempFolder root;
        plant(root, c.file, c.include);
        std::string messages;
        const int status = checkLayers(root, messages);
        if (c.allowed) {
            EXPECT_EQ(status, 0) << c.file << ": " << c.include << "\n" << messages;
        } else {
            EXPECT_EQ(status, 1) << c.file << ": " << c.include;
            EXPECT_NE(messages.find(std::string(c.file) + ":"), std::string::npos) << messages;
        }
    }
}

// The tree itself keeps to the layers (the build checks it too).
TEST(Layers, TheSourceTreePasses) {
    TempFolder out;
    const std::string command = "bash '" QUARNELL_SOURCE_DIR "/scripts/check-layers' 2>'" + out.path() + "m'";
    EXPECT_EQ(std::system(command.c_str()), 0) << out.read("m");
}
