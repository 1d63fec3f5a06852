#include "app/StartSteps.h"

#include "state/DayLoad.h"

#include "data/Decoder.h"
#include "data/ReportIndex.h"
#include "io/ProgramFiles.h"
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

std::string decodeDay(AppState& state, const std::function<void()>& raceDateKnown) {
    const std::string dayFile = findDayFile(state.path(DataFolder));
    if (dayFile.empty()) return {};
    state.raceDate = raceDateText(readDayFileHeader(dayFile).raceDay);
    if (raceDateKnown) raceDateKnown();
    const DecodedDay day = decodeDayFile(dayFile, state.path(DayTextFile), state.installationId);
    return day.cutShort() ? cutShortMessage(dayFile, day) : std::string();
}

std::vector<ListEntry> buildReportList(AppState& state) {
    std::vector<ListEntry> entries = entriesFrom(indexDay(state));
    applyDefaultChecks(entries);
    return entries;
}

}  // namespace quarnell
