/*
 * Gathers the paths a killed run may leave in the base and archive folders, then removes them one
 * by one. Stale drafts in the draft folder go afterwards. A reported failure does not stop the
 * rest; its text joins the returned message.
 */
#include "app/Leftovers.h"

#include "data/ReportTag.h"
#include "io/DraftFile.h"
#include "io/ProgramFiles.h"
#include "platform/Platform.h"
#include "archive/Archive.h"

#include <functional>
#include <string_view>
#include <vector>

namespace quarnell {

namespace {

constexpr std::string_view kPart = ".part";

// The names in folder that end in ".part" after a stem `ours` accepts.
std::vector<std::string> partFiles(const std::string& folder,
                                   const std::function<bool(std::string_view)>& ours) {
    std::vector<std::string> names;
    for (const std::string& name : platform::listFolder(folder)) {
        const std::string_view view = name;
        // The size test is strict, so a file named just ".part" is passed over for want of a stem,
        // while "X.part" hands "X" to ours.
        if (view.size() > kPart.size() && view.ends_with(kPart) &&
            ours(view.substr(0, view.size() - kPart.size())))
            names.push_back(name);
    }
    return names;
}

}  // namespace

std::string removeLeftovers(const AppState& state, const std::string& draftFolder) {
    std::vector<std::string> paths;
    for (const char* name : {PrintFile, PclFile, WorkFile}) paths.push_back(state.path(name));
    for (const char* name : {DayTextFile, ScheduleFile, SettingsFile, PrintCountFile, AReportHelpFile,
                             XReportHelpFile, EReportHelpFile, BReportHelpFile})
        paths.push_back(state.path(std::string(name) + std::string(kPart)));
    // Tags and archive names form no fixed list here, so both folders are searched and only stems
    // the check accepts are taken.
    for (const std::string& name : partFiles(state.baseFolder, usableTag)) paths.push_back(state.path(name));
    for (const std::string& name : partFiles(state.path(ArchiveFolder), validArchiveName))
        paths.push_back(state.path(ArchiveFolder + name));

    std::string failures;
    // An empty text means nothing to report; the newline goes before each later failure, so the
    // result never ends in an added one.
    auto tell = [&failures](const std::string& failure) {
        if (failure.empty()) return;
        if (!failures.empty()) failures += '\n';
        failures += failure;
    };
    for (const std::string& path : paths) tell(removeLeftoverFile(path));
    for (const char* suffix : {CanvasDraftSuffix, CanvasCallsSuffix, PclCopySuffix})
        for (const std::string& failure :
             removeStaleDrafts(draftFolder, CanvasDraftPrefix, suffix, StaleDraftSeconds))
            tell(failure);
    return failures;
}

}  // namespace quarnell
