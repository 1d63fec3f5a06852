#pragma once
// The program-wide state that the main window and the dialogs share. One
// instance lives in the application for the whole run; every window holds a
// reference to it. Texts are 8-bit (code page 437), never converted.
#include "data/ListEntry.h"
#include "settings/Settings.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace quarnell {

// Environment values captured once at start, before any window exists.
struct Environment {
    std::string homeDrive, homePath, userName, userProfile;  // each at most 255
    std::string home;              // HOME: stands in for USERPROFILE where that is unset or empty
    static Environment capture();  // reads HOMEDRIVE, HOMEPATH, USERNAME, USERPROFILE, HOME
};

struct AppState {
    Environment env;
    std::string exePath;        // the running program file
    std::string profileFolder;  // ends with "/"
    std::string baseFolder;     // profileFolder + "Marrowfen/Quarnell/", ends with "/"
    const std::string buildNumber = "1468363032";
    std::string installationId = "0000";  // at most 15 characters

    Settings settings;
    // The print mode (always PrintFlags & 7 after start), legal paper and
    // duplex printing of this run. Legal and duplex start from PrintFlags and
    // then follow the printer options at every mode change and print job; the
    // canvas renderer may change legal as it prints.
    PrintState print;
    std::uint16_t printCount = 0;  // 0-9999
    bool perfLinesChanged = true;
    // Set by decodeDay when it split the day text as it decoded it: the day
    // load that follows takes that split (or its error, splitAtDecodeError)
    // instead of reading the schedule and splitting again.
    bool textSplitAtDecode = false;
    std::exception_ptr splitAtDecodeError;
    bool printJobRunning = false;  // a print command runs: the others ignore a second one

    std::vector<std::string> reportNames;  // tags in the order met; ReportCount = size()
    // Report files the close's join moved out of the way (joinReports): deleted
    // once the window is gone and the lock released.
    std::vector<std::string> retiredFiles;
    std::vector<std::string> scheduleLines;  // the schedule list, line k at index k-1

    std::string raceDate = "Race Date";  // caption of RaceDate
    std::string currentViewPath;         // file shown in the viewer
    // The reports changed with ScratchX since the start or the last archive
    // load, in the order first changed: an archive load asks before it
    // replaces them.
    std::vector<std::string> editedReports;
    int backspaceMark = -1;
    int backspaceTarget = -1;

    std::uint16_t simoOptimum = 32;
    std::uint16_t simoMaximum = 64;
    bool simoTwoUp = false;

    std::string path(const std::string& relative) const { return baseFolder + relative; }
    std::string printCountText() const;  // four digits with leading zeros
};

}  // namespace quarnell
