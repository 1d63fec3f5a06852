#include "app/StartSteps.h"

#include "state/DayLoad.h"
#include "state/InstallFiles.h"

#include "data/Decoder.h"
#include "data/ScheduleList.h"
#include "data/ReportIndex.h"
#include "io/FileError.h"
#include "io/ProgramFiles.h"
#include "platform/Platform.h"
#include "io/TextFile.h"
#include "settings/Settings.h"

namespace quarnell {

void loadOrWriteSettings(AppState& state) {
    const std::string path = state.path(SettingsFile);
    if (fileExists(path)) {
        readSettings(path, state.settings);
    } else {
        writeSettings(path, state.settings);
    }
}

void derivePrintState(AppState& state) {
    state.printMode = state.settings.printFlags & 7;
    state.legalPaper = (state.settings.printFlags & 8) != 0;
    state.duplexPrinting = (state.settings.printFlags & 16) != 0;
}

// The day text the decoding writes is not put on the disk: the next start
// decodes the day file again (the program never changes or removes it).
DayDecoding decodeDay(AppState& state, const std::function<void()>& raceDateKnown,
                      const ReportProgress& progress) {
    state.textSplitAtDecode = false;
    state.splitAtDecodeError = nullptr;
    const std::string dayFile = findDayFile(state.path(DataFolder));
    if (dayFile.empty()) return {};
    if (const std::string what = platform::describeNonFile(dayFile); !what.empty())
        return {false, "There is no day file to decode: \"" + dayFile + "\" is " + what +
                           ". The day text of before is kept."};
    const DayFileHeader header = readDayFileHeader(dayFile);
    if (header.headerOnly()) return {false, dayFileMessage(dayFile, DecodedDay{header})};
    state.raceDate = raceDateText(header.raceDay);
    if (raceDateKnown) raceDateKnown();
    bool scheduleRead = true;
    try {
        loadSchedule(state.path(ScheduleFile), state.scheduleLines);
    } catch (const FileError&) {
        scheduleRead = false;
    }
    DecodedDay day;
    if (scheduleRead) {
        day = decodeAndSplit(dayFile, state.baseFolder, state.installationId, state.reportNames,
                             state.splitAtDecodeError, &state.settings, progress);
        state.textSplitAtDecode = !day.headerOnly();
    } else {
        day = decodeDayFile(dayFile, state.path(DayTextFile), state.installationId, {},
                            Durability::Rebuildable);
    }
    return {!day.headerOnly(), dayFileMessage(dayFile, day)};
}

std::string loadInstallationIdOrDefault(AppState& state) {
    try {
        state.installationId = loadInstallationId(state.baseFolder);
        return {};
    } catch (const FileError& e) {
        state.installationId = "0000";
        return std::string(e.what()) + "\nThe start goes on with the identification 0000.";
    }
}

std::string loadPrintCountOrDefault(AppState& state) {
    try {
        state.printCount = loadPrintCount(state.baseFolder);
        return {};
    } catch (const FileError& e) {
        state.printCount = 0;
        return std::string(e.what()) + "\nThe start goes on with the print count 0000.";
    }
}

std::string unreadSettingsText(const std::string& error, const std::string& path) {
    return error + "\nThe start goes on with the default settings; \"" + path +
           "\" is left as it is and is not written at close.";
}

std::string noDayFileText(const std::string& dataFolder) {
    return std::string("No day file yet. Save the day's file in \"") + dataFolder + "\" as " + DayFileName +
           " (in any letter case) and start Quarnell again.";
}

std::vector<ListEntry> buildReportList(AppState& state) {
    std::vector<ListEntry> entries = entriesFrom(indexDay(state));
    applyDefaultChecks(entries);
    return entries;
}

}  // namespace quarnell
