// TMainForm: the report list, the viewer, the print controls and the help menu
// (what the controllers reach through MainView).
#include "app/qt/MainForm.h"
#include "app/StartSteps.h"

#include "ui_MainForm.h"

#include "state/DayLoad.h"
#include "data/ReportIndex.h"
#include "io/FileError.h"
#include "io/TextFile.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/ReportListBox.h"
#include "io/ProgramFiles.h"

#include <QSignalBlocker>

#include <exception>

namespace quarnell {

std::vector<ListEntry> TMainForm::listEntries() const {
    return ui_->ReportListBox->entries();
}

int TMainForm::selectedIndex() const {
    return ui_->ReportListBox->selectedIndex();
}

void TMainForm::setListEntries(const std::vector<ListEntry>& entries, int selection) {
    ui_->ReportListBox->setEntries(entries, selection);
}

// A rebuild that cuts the performance reports again (a new number of lines
// after Options OK) says how far it has come.
void TMainForm::rebuildIndex() {
    ui_->ReportListBox->setEntries({}, -1);
    const WorkShown shown(progressHook());
    const QString text = QStringLiteral("Cutting the performance reports to ") +
                         QString::number(state_.settings.maxPerfLines) +
                         QStringLiteral(" lines: report %1 of %2");
    const std::vector<ListEntry> entries = buildReportList(state_, reportProgress(progressHook(), text));
    setListEntries(entries, firstNonEmpty(entries));
}

void TMainForm::focusReportList() {
    ui_->ReportListBox->setFocus(Qt::OtherFocusReason);
}

// The whole path is kept: a path cut short would name another file or none,
// and printing the current view would then print the wrong thing.
void TMainForm::showInViewer(const std::string& path) {
    if (!fileExists(path)) return;
    state_.currentViewPath = path;
    ui_->MainMemo->loadFile(path);
}

int TMainForm::loadViewerDirect(const std::string& path) {
    return ui_->MainMemo->loadFile(path);
}

void TMainForm::setPrintButtonEnabled(bool enabled) {
    ui_->PrintButton->setEnabled(enabled);
}

void TMainForm::setPrintCounterText(const QString& text) {
    ui_->PrintCounter->setText(text);
}

void TMainForm::setSpinFontText(const QString& text) {
    ui_->SpinFont->setText(text);
}

int TMainForm::fontSelectPosition() const {
    return ui_->FontSelect->value();
}

void TMainForm::setFontSelectPosition(int position) {
    const QSignalBlocker blocker(ui_->FontSelect);
    ui_->FontSelect->setValue(position);
}

std::string TMainForm::raceDateText() const {
    return state_.raceDate;
}

// A file error while showing is reported; the viewer keeps its text.
void TMainForm::showInViewerReporting(const std::string& path) {
    try {
        showInViewer(path);
    } catch (const std::exception& e) {
        showMessage(e.what());
    }
}

// Shows the report of a list entry the user went to. An empty entry shows
// nothing new; a report whose file is gone is named, and the viewer keeps
// what it showed.
void TMainForm::showReportAt(int row) {
    const std::string name = ui_->ReportListBox->entryText(row);
    if (name.empty()) return;
    const std::string path = state_.path(name);
    if (!fileExists(path)) {
        showMessage("The file of the report " + name + ", \"" + path +
                    "\", no longer exists: the viewer keeps what it showed.");
        return;
    }
    showInViewerReporting(path);
}

void TMainForm::reportBoxClick() {
    const int row = selectedIndex();
    if (row < 0) return;
    showReportAt(row);
}

void TMainForm::checkAllClick() {
    ui_->ReportListBox->checkAll();
}

void TMainForm::clearAllClick() {
    ui_->ReportListBox->clearAll();
}

// Backspace goes back to where the user was at the previous Backspace and
// records the place it leaves. With no place recorded yet (the first press),
// it goes back to the entry selected before the one the user is at, as a
// "back" key does; from then on the presses alternate between two places. A
// recorded place beyond the end of a list rebuilt shorter since moves nothing.
void TMainForm::backspaceStep() {
    state_.backspaceTarget = state_.backspaceMark;
    state_.backspaceMark = selectedIndex();
    int target = state_.backspaceTarget;
    if (target < 0) target = ui_->ReportListBox->previousSelection();
    if (target < 0 || target >= ui_->ReportListBox->count()) return;
    ui_->ReportListBox->selectQuietly(target);
    showReportAt(target);
}

void TMainForm::wtfClick() {
    showInViewerReporting(state_.path(OverviewHelpFile));
}

void TMainForm::wtfClickA() {
    showInViewerReporting(state_.path(AReportHelpFile));
}

void TMainForm::wtfClickE() {
    showInViewerReporting(state_.path(EReportHelpFile));
}

void TMainForm::listBox1MouseDown() {
    setPrintCounterText(QString::fromLatin1(state_.printCountText().c_str()));
    writeLauncher(state_.exePath);
}

void TMainForm::listBox1MouseUp() {
    setPrintCounterText(QStringLiteral("    "));
}

}  // namespace quarnell
