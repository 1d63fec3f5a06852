/*
 * Builds the base folder and the ordered list of steps that the kill tests run and interrupt. The
 * steps share one KillDay and depend on each other through it: the split leaves the report names,
 * the scratch edit picks one of them and records it, and the rescale works on that one. They must
 * therefore run in list order on the same object.
 */
#include "tests/kill/KillDay.h"

#include "state/InstallFiles.h"
#include "data/Decoder.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "settings/Settings.h"
#include "tools/sample/SampleDay.h"
#include "archive/Archive.h"
#include "odds/RescaleOdds.h"

#include <filesystem>
#include <stdexcept>

namespace quarnell::testing {

namespace {
const std::string kArchive = "Archive/DAY1";

std::vector<ListEntry> allChecked(const std::vector<std::string>& names) {
    std::vector<ListEntry> entries;
    for (const std::string& name : names) entries.push_back({name, true});
    return entries;
}

// Scratches the first entry of the first odds table, as a user does in the
// scratch editor, and saves the report as the editor does.
void scratchEdit(KillDay& day) {
    for (const std::string& tag : day.names) {
        std::string bytes = readAllBytes(day.base + tag);
        std::vector<std::string> lines = readAllLines(day.base + tag);
        // Written as i + 1 < size() because size() - 1 would wrap round for an empty file.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (!isOddsHeaderLine(lines[i]) || !isOddsEntryLine(lines[i + 1])) continue;
            const std::size_t at = bytes.find(lines[i + 1]);
            // One byte is overwritten in the raw bytes, not in the split lines, so the file keeps
            // its length and line ends.
            bytes[at] = '!';
            writeAllBytesSafely(day.base + tag, bytes);
            day.edited = tag;
            return;
        }
    }
    throw std::runtime_error("the sample day has no odds table");
}
}  // namespace

// Paths are joined by plain concatenation, so base must end with "/".
void prepareKillBase(const std::string& base) {
    for (const char* sub : {"Exec", "Archive", "Data"}) std::filesystem::create_directories(base + sub);
    SampleDayOptions options;
    options.reports = 12;
    options.seed = 11;
    writeSampleDayFile(base + "Data/Quarnell.DAT", options);
    // The test compares the day text with this one to tell that a killed run had not yet replaced
    // it.
    writeAllBytesSafely(base + "Quarnell.TXT", "\f@A01Old\r\nyesterday's day\r\n", Durability::Rebuildable);
    writeAllBytesSafely(base + "Exec/Quarnell.OPT", "0000\r\nAXE\r\n@A\r\n27\r\n", Durability::Rebuildable);
    writeAllBytesSafely(base + "Exec/Quarnell.CNT", "0041\r\n", Durability::Rebuildable);
}

// The split must stay at index 1: the test takes the day's report names right after that step.
std::vector<KillStep> killSteps() {
    return {
        {"decode",
         [](KillDay& d) { decodeDayFile(d.base + "Data/Quarnell.DAT", d.base + "Quarnell.TXT", "K123"); },
         true},
        {"split", [](KillDay& d) { splitReports(d.base, d.names); }, false},
        {"scratch edit", scratchEdit, true},
        {"rescale", [](KillDay& d) { rescaleOdds(d.base + d.edited, d.base + "Quarnell.TMP"); }, true},
        {"settings",
         [](KillDay& d) {
             Settings settings;
             readSettings(d.base + "Exec/Quarnell.OPT", settings);
             // Differs from the prepared "AXE", so the old and new settings files can be told
             // apart.
             settings.reportKinds = "AXEB";
             writeSettings(d.base + "Exec/Quarnell.OPT", settings);
         },
         true},
        {"counter",
         [](KillDay& d) { savePrintCount(d.base, static_cast<std::uint16_t>(loadPrintCount(d.base) + 1)); },
         true},
        {"archive save", [](KillDay& d) { writeArchive(d.base + kArchive, d.base, allChecked(d.names)); },
         true},
        {"join", [](KillDay& d) { joinReports(d.base, d.names); }, false},
        {"archive load", [](KillDay& d) { readArchive(d.base + kArchive, d.base + "Quarnell.TXT"); }, true},
        {"split again", [](KillDay& d) { splitReports(d.base, d.names); }, false},
        {"join again", [](KillDay& d) { joinReports(d.base, d.names); }, false},
    };
}

// The archive does not exist until its save step; the test's snapshot records that absence as its
// old version.
std::vector<std::string> keptFiles() {
    return {"Quarnell.TXT", "Exec/Quarnell.OPT", "Exec/Quarnell.CNT", kArchive, "Data/Quarnell.DAT"};
}

}  // namespace quarnell::testing
