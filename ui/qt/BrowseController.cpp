/*
 * Carries out the browsing commands of the main window on the report list, the viewer and the
 * day's files. Each command takes the list from the view, works on files below the base folder and
 * hands a new list or text back to the view. AppState links the commands: an edit adds the
 * report's name to editedReports, and a load asks before it replaces those reports, then clears
 * the names. A FileError ends the running command with a message, and the steps already done
 * before it stay done.
 */
#include "ui/qt/BrowseController.h"

#include "state/DayLoad.h"
#include "io/FileError.h"
#include "data/ReportIndex.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "archive/Archive.h"
#include "odds/RescaleOdds.h"
#include "ui/qt/EditForm.h"
#include "ui/qt/OptionsForm.h"
#include "ui/qt/WorkProgress.h"
#include "io/ProgramFiles.h"

#include <algorithm>

namespace quarnell {

namespace {
// An index outside the list, such as -1 for no selection, gives an empty string, which the caller
// takes as nothing to show.
std::string selectedText(const std::vector<ListEntry>& entries, int selection) {
    if (selection < 0 || selection >= static_cast<int>(entries.size())) return {};
    return entries[static_cast<size_t>(selection)].text;
}
}  // namespace

BrowseController::BrowseController(AppState& state, MainView& view, WindowRef<TOptionsForm> options,
                                   WindowRef<TEditForm> editor, Prompter& prompter)
    : state_(state),
      view_(view),
      options_(std::move(options)),
      editor_(std::move(editor)),
      prompter_(prompter) {}

void BrowseController::optionsMenuClick() {
    if (!options_->runOptions()) return;
    try {
        // Every old entry is remembered, however long the list: no check mark is lost.
        const std::vector<ListEntry> old = view_.listEntries();
        // The name is read before the rebuild, because the index belongs to the old list and may
        // mean another report in the new one.
        const std::string selected = selectedText(old, view_.selectedIndex());
        view_.rebuildIndex();
        std::vector<ListEntry> fresh = view_.listEntries();
        const int selection = carryOverByName(fresh, old, selected, view_.selectedIndex());
        view_.setListEntries(fresh, selection);
        const std::string shown = selectedText(fresh, selection);
        // When no report is selected after the rebuild, the viewer is left as it is.
        if (!shown.empty()) view_.showInViewer(state_.path(shown));
        view_.focusReportList();
    } catch (const FileError& error) {
        view_.showMessage(error.what());
    }
}

void BrowseController::menuEditClick() {
    const std::vector<ListEntry> entries = view_.listEntries();
    const int selection = view_.selectedIndex();
    if (selection < 0 || selection >= static_cast<int>(entries.size())) {
        view_.showMessage("No report is selected in the report list: there is nothing to edit.");
        return;
    }
    const std::string name = entries[static_cast<size_t>(selection)].text;
    if (name.empty()) {
        view_.showMessage("The selected entry of the report list is empty: there is no report to edit.");
        return;
    }
    const std::string path = state_.path(name);
    // The list can still name a file that was removed meanwhile, so this is checked before the
    // editor opens.
    if (!fileExists(path)) {
        view_.showMessage("Cannot open report file \"" + path + "\": it no longer exists.");
        return;
    }
    try {
        std::string bytes = readAllBytes(path);
        // The editor changes bytes in place. When it returns false, the command ends before
        // anything is written.
        if (!editor_->editText(bytes)) return;
        writeAllBytesSafely(path, bytes);
        // Rescaling works on the file, so the edited text must be on disk first; the viewer is
        // loaded after it to show the rescaled odds.
        rescaleOdds(path, state_.path(WorkFile));
        // A report edited twice is kept once, so the question before a load names it once.
        if (std::find(state_.editedReports.begin(), state_.editedReports.end(), name) ==
            state_.editedReports.end())
            state_.editedReports.push_back(name);
        view_.loadViewerDirect(path);
        // The viewer now shows the edited report, so it is the current view.
        state_.currentViewPath = path;
        view_.focusReportList();
    } catch (const FileError& error) {
        view_.showMessage(error.what());
    }
}

void BrowseController::saveButtonClick() {
    const std::vector<ListEntry> entries = view_.listEntries();
    // An empty list also ends here, since none_of is true for it. A checked entry without a name
    // does not count as a report.
    if (std::none_of(entries.begin(), entries.end(),
                     [](const ListEntry& entry) { return entry.checked && !entry.text.empty(); })) {
        view_.showMessage("No report is checked in the report list: there is nothing to save.");
        return;
    }
    const auto name = askArchiveName(prompter_, "Save File", "Save Quarnell.TXT as: ");
    // Without a name the command ends and nothing is written.
    if (!name) return;
    const std::string archive = state_.path(ArchiveFolder + *name);
    // An archive may hold a day the user kept: it is replaced only when the user says so.
    if (fileExists(archive) &&
        !prompter_.confirm("Save File", "\"" + archive + "\" already exists. Replace it?"))
        return;
    try {
        writeArchive(archive, state_.baseFolder, entries);
    } catch (const FileError& error) {
        view_.showMessage(error.what());
    }
}

// The reports changed with ScratchX since the start, and what a load would
// replace with them, as the question before the load.
std::string BrowseController::replaceEditsQuestion(const std::string& name) const {
    std::string reports;
    // The separator is left out before the first name: "E01Tam05" and "B01Tam05" give "E01Tam05,
    // B01Tam05".
    for (const std::string& report : state_.editedReports) reports += (reports.empty() ? "" : ", ") + report;
    return "Loading the archive \"" + name +
           "\" replaces the day's reports, and with them what was changed " +
           "with ScratchX since the start: " + reports + ". Load it?";
}

void BrowseController::loadButtonClick() {
    const std::string folder = state_.path(ArchiveFolder);
    // The check passed along answers with an empty string when the typed archive exists, otherwise
    // with the message that says why the name is refused.
    const auto name =
        askArchiveName(prompter_, "Load File", "Load Quarnell.TXT from: ", listArchives(folder),
                       [&folder](const std::string& typed) {
                           if (fileExists(folder + typed)) return std::string();
                           return "There is no archive \"" + typed + "\" in \"" + folder + "\".";
                       });
    if (!name) return;
    const std::string archive = folder + *name;
    // The question comes only when reports were edited, and before any file is touched, so a "no"
    // leaves the day as it was.
    if (!state_.editedReports.empty() && !prompter_.confirm("Load File", replaceEditsQuestion(*name))) return;
    const ProgressHook progress = view_.workProgress();
    try {
        // Lives to the end of the try block, so it is already destroyed when the catch below shows
        // its message.
        const WorkShown shown(progress);
        const std::string dayText = state_.path(DayTextFile);
        joinReports(state_.baseFolder, state_.reportNames, joinProgress(progress));
        readArchive(archive, dayText);
        // Reached only when the joining and the reading have both succeeded. If either throws, the
        // names stay and the next load asks again.
        state_.editedReports.clear();
        // The marks chosen before the load are not carried over.
        std::vector<ListEntry> entries;
        int selection = -1;
        // With a day text, the reports are split from it and the list is built anew. Without one,
        // the present list and selection stay and only the default checks are applied.
        if (fileExists(dayText)) {
            // Without a day text at start no schedule was loaded yet: it is
            // read now. One loaded before stays.
            view_.setListEntries({}, -1);
            entries = loadDayReports(
                state_, ScheduleLoad::WhenNoneYet,
                dayLoadProgress(
                    progress, QString::fromStdString("Splitting the archive \"" + *name + "\": %1 reports")));
            selection = firstNonEmpty(entries);
        } else {
            entries = view_.listEntries();
            applyDefaultChecks(entries);
            selection = view_.selectedIndex();
        }
        view_.setListEntries(entries, selection);
        // The viewer shows the first entry of the list; if that entry is empty or the list has
        // none, it is left unchanged.
        if (!entries.empty() && !entries.front().text.empty())
            view_.showInViewer(state_.path(entries.front().text));
    } catch (const FileError& error) {
        view_.showMessage(error.what());
    }
}

}  // namespace quarnell
