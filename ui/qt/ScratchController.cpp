/*
 * Carries a horse's name through to the day's reports: the name comes from the viewer or the
 * caller, the user confirms lines in a modal dialog, applyScratch changes the tables, and
 * showAgain refreshes the viewer and calls the hook. Undo works through a second dialog, whose
 * callback runs while that dialog stays open. The commands that touch files turn a FileError into
 * a message. Base folder, race date and report names are read from the shared AppState at each
 * use, so no copy here can go stale.
 */
#include "ui/qt/ScratchController.h"

#include "find/DayFind.h"
#include "io/FileError.h"
#include "scratch/DayScratch.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/ScratchDialogs.h"

#include <QTextBlock>

#include <algorithm>
#include <set>

namespace quarnell {

ScratchController::ScratchController(AppState& state, MainView& view, MainMemo& viewer)
    : state_(state), view_(view), viewer_(viewer) {}

// Deletes neither dialog: both are made with the view's window as parent, and Qt deletes them with
// it.
ScratchController::~ScratchController() = default;

// The dialogs are made when first used: the start makes the program's four
// dialogs only.
ScratchDialog& ScratchController::dialog() {
    if (dialog_ == nullptr)
        dialog_ = new ScratchDialog(
            view_.window(),
            [this](const std::string& name) {
                // Reads state_ when the dialog asks, not when it is made, so the one dialog still
                // serves after the day or folder changes.
                return findScratchCandidates(state_.baseFolder, dayReports(), name);
            },
            [this](const std::vector<ScratchCandidate>& chosen) {
                return previewScratch(state_.baseFolder, chosen);
            });
    return *dialog_;
}

UndoScratchDialog& ScratchController::undoDialog() {
    if (undoDialog_ == nullptr)
        undoDialog_ = new UndoScratchDialog(view_.window(), [this](std::size_t index) {
            // This runs from a button click inside the dialog's event loop, and an exception must
            // not pass through Qt's signal delivery. The scratches are read again after a failure
            // too, so the dialog is refilled either way.
            try {
                const std::vector<std::string> restored =
                    undoScratch(state_.baseFolder, state_.raceDate, index, state_.settings);
                showAgain(restored);
            } catch (const FileError& e) {
                view_.showMessage(e.what());
            }
            return scratchesOfDay(state_.baseFolder, state_.raceDate);
        });
    return *undoDialog_;
}

// Every report of the day, listed or not: a report the options bring into the
// list later holds the scratch as well.
std::vector<std::string> ScratchController::dayReports() const {
    return reportsOfList(state_.reportNames);
}

void ScratchController::scratchFromViewer() {
    const QTextCursor cursor = viewer_.textCursor();
    std::string name;
    // selectedText() marks a line break with U+2029. A selection over several lines is therefore
    // not taken as a name, and the line under the cursor is used instead.
    if (cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator))
        name = scratchName(toCp437(cursor.selectedText()));
    if (name.empty()) name = nameInLine(toCp437(cursor.block().text()));
    // The name may still be empty here; the dialog then opens and asks for one.
    scratch(name);
}

void ScratchController::scratch(const std::string& name) {
    try {
        const auto choice = dialog().choose(name);
        if (!choice || choice->lines.empty()) return;
        const std::vector<TableChange> changes =
            applyScratch(state_.baseFolder, state_.raceDate, choice->name, choice->lines);
        // One report can lose entries in several tables, so its tag can come more than once:
        // changes in A, A, B give A, B.
        std::vector<std::string> changed;
        for (const TableChange& change : changes)
            if (std::find(changed.begin(), changed.end(), change.tag) == changed.end())
                changed.push_back(change.tag);
        if (changed.empty()) {
            view_.showMessage(
                "The lines chosen are no longer in their reports as they were found: nothing "
                "is scratched. Find the name again.");
            return;
        }
        showAgain(changed);
    } catch (const FileError& e) {
        view_.showMessage(e.what());
    }
}

void ScratchController::undo() {
    try {
        const DayScratches list = scratchesOfDay(state_.baseFolder, state_.raceDate);
        if (list.scratches.empty()) {
            view_.showMessage("No horse is scratched for " + state_.raceDate + ": there is nothing to undo.");
            return;
        }
        undoDialog().run(list);
    } catch (const FileError& e) {
        view_.showMessage(e.what());
    }
}

void ScratchController::checkOnlyScratched() {
    try {
        const std::vector<std::string> changed =
            reportsChangedByScratches(scratchesOfDay(state_.baseFolder, state_.raceDate));
        const std::set<std::string> tags(changed.begin(), changed.end());
        std::vector<ListEntry> entries = view_.listEntries();
        // Sets every entry, so a check made by hand on an unchanged report is taken away.
        for (ListEntry& entry : entries) entry.checked = !entry.text.empty() && tags.count(entry.text) != 0;
        view_.setListEntries(entries, view_.selectedIndex());
        view_.focusReportList();
    } catch (const FileError& e) {
        view_.showMessage(e.what());
    }
}

// The viewer shows a changed report again; the hook hears of the change.
void ScratchController::showAgain(const std::vector<std::string>& changed) {
    for (const std::string& tag : changed) {
        if (state_.currentViewPath == state_.path(tag)) {
            view_.showInViewer(state_.currentViewPath);
            // Only one report is on view, so the first match ends the search.
            break;
        }
    }
    // Called once per scratch or undo, also when the report on view was not among those changed.
    if (changed_) changed_();
}

}  // namespace quarnell
