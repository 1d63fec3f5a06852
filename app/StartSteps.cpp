#include "app/StartSteps.h"

#include "app/Leftovers.h"

#include "data/Decoder.h"
#include "data/ReportIndex.h"
#include "data/ScheduleList.h"
#include "io/DraftFile.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "state/InstallFiles.h"

namespace quarnell {

namespace {

void runStep(StartStep step, AppState& state, StartFront& front, StartedDay& day) {
    switch (step) {
        case StartStep::ReadInstallationId: try { state.installationId = loadInstallationId(state.baseFolder);
            } catch (const FileError& error) {
                state.installationId = "0000";
                front.unreadable(
                    error, std::string(error.what()) + "\nThe start goes on with the identification 0000.");
            }
            break;
        case StartStep::RemoveObsoleteFiles: {
            removeObsoleteFiles(state.profileFolder);
            // What a killed run left goes quietly; one that cannot go is told.
            if (const std::string failed = removeLeftovers(state, draftFolder()); !failed.empty())
                front.tell(failed);
            break;
        }
        case StartStep::LoadSettings: {
            const std::string path = state.path(SettingsFile);
            if (!fileExists(path)) {
                // A first start's defaults are this run's own even when writing them fails.
                day.settingsOwned = true;
                loadOrWriteSettings(state);
                break;
            }
            // A file that could not be read stays as it is, and the close does not write it.
            try {
                loadOrWriteSettings(state);
                day.settingsOwned = true;
            } catch (const FileError& error) {
                state.settings = Settings{};
                front.unreadable(error, unreadSettingsText(error.what(), path));
            }
            break;
        }
        case StartStep::DerivePrintState: state.print = unpackPrintFlags(state.settings.printFlags); break;
        case StartStep::LoadPrintCounter: try { state.printCount = loadPrintCount(state.baseFolder);
            } catch (const FileError& error) {
                state.printCount = 0;
                front.unreadable(
                    error, std::string(error.what()) + "\nThe start goes on with the print count 0000.");
            }
            break;
        case StartStep::WriteBuiltInTexts: front.writeBuiltInTexts(state); break;
        case StartStep::DecodeDay: {
            // A day file that is cut short, disagrees with its header or is
            // no file at all is told, and the start goes on with the day text
            // there is.
            const DayDecoding decoded = decodeDay(
                state, [&front] { front.raceDateKnown(); }, front.dayLoadProgress().split);
            if (!decoded.notice.empty()) front.tell(decoded.notice);
            day.dayDecoded = decoded.decoded;
            break;
        }
        case StartStep::LoadDay:
            if (fileExists(state.path(DayTextFile)))
                day.entries = loadDayReports(state, ScheduleLoad::Always, front.dayLoadProgress());
            break;
    }
}

}  // namespace

void runStartSequence(AppState& state, StartFront& front, StartedDay& day) {
    for (StartStep step : StartSequence) {
        runStep(step, state, front, day);
        front.stepDone(step);
    }
}

void loadOrWriteSettings(AppState& state) {
    const std::string path = state.path(SettingsFile);
    if (fileExists(path)) {
        readSettings(path, state.settings);
    } else {
        writeSettings(path, state.settings);
    }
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

std::string unreadSettingsText(const std::string& error, const std::string& path) {
    return error + "\nThe start goes on with the default settings; \"" + path +
           "\" is left as it is and is not written at close.";
}

std::string noDayFileText(const std::string& dataFolder) {
    return std::string("No day file yet. Save the day's file in \"") + dataFolder + "\" as " + DayFileName +
           " (in any letter case) and start Quarnell again.";
}

std::vector<ListEntry> buildReportList(AppState& state, const ReportProgress& progress) {
    std::vector<ListEntry> entries = entriesFrom(indexDay(state, progress));
    applyDefaultChecks(entries);
    return entries;
}

}  // namespace quarnell
