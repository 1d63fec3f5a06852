// TMainForm: the start-up chain (dirtyUp) and the shut-down (cleanUp).
#include "app/qt/MainForm.h"

#include "ui_MainForm.h"

#include "app/DesktopLauncher.h"
#include "app/Folders.h"
#include "app/StartSteps.h"
#include "app/qt/BuiltInTexts.h"
#include "app/Leftovers.h"
#include "state/InstallFiles.h"
#include "data/Decoder.h"
#include "io/DraftFile.h"
#include "io/FileError.h"
#include "data/ReportIndex.h"
#include "state/DayLoad.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "print/PrintModes.h"
#include "settings/Settings.h"
#include "ui/qt/Cp437.h"
#include "io/ProgramFiles.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>

#include <exception>

namespace quarnell {

namespace {
QString local(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.c_str());
}
std::string local(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// From this many reports on, the start says that it builds the report list.
constexpr std::size_t kManyReports = 2000;
}  // namespace

// The start-up chain, in this order. A failing step ends it; the window opens
// with what the earlier steps did.
void TMainForm::dirtyUp() {
    using Step = void (TMainForm::*)();
    static constexpr Step kSteps[] = {
        &TMainForm::stepCaption,       &TMainForm::stepFolders,        &TMainForm::stepIdLabel,
        &TMainForm::stepObsoleteFiles, &TMainForm::stepSettings,       &TMainForm::stepLauncher,
        &TMainForm::stepPrintState,    &TMainForm::stepArchiveButtons, &TMainForm::stepPrintCounter,
        &TMainForm::writeBuiltInTexts, &TMainForm::stepDecode,         &TMainForm::stepSplitAndIndex,
        &TMainForm::stepDefaultChecks, &TMainForm::stepFirstReport,
    };
    try {
        for (Step step : kSteps) {
            (this->*step)();
            ++completedSteps_;
        }
    } catch (const std::exception& e) {
        showMessage(e.what());
    }
}

void TMainForm::stepCaption() {
    state_.exePath = local(QCoreApplication::applicationFilePath());
    setWindowTitle(local(state_.exePath) + QStringLiteral("        Build :  ") +
                   QString::fromLatin1(state_.buildNumber.c_str()));
}

void TMainForm::stepFolders() {
    resolveFolders(state_);
}

// An identification file that cannot be read is told; the start goes on with
// the default identification.
void TMainForm::stepIdLabel() {
    if (const std::string told = loadInstallationIdOrDefault(state_); !told.empty()) showMessage(told);
    showInstallationId(state_.installationId);
}

// The obsolete files of earlier installations, then what a killed run left;
// a leftover that cannot be removed is told, and the start goes on.
void TMainForm::stepObsoleteFiles() {
    removeObsoleteFiles(state_.profileFolder);
    if (const std::string failed = removeLeftovers(state_, draftFolder()); !failed.empty())
        showMessage(failed);
}

// The settings are written at close only once they are this run's own: read
// in full, or the defaults of a first start. A file that could not be read is
// told and stays as it is; the start goes on with the default settings.
void TMainForm::stepSettings() {
    const std::string path = state_.path(SettingsFile);
    if (!fileExists(path)) {
        // A first start's defaults are this run's own even when writing them fails.
        settingsOwned_ = true;
        loadOrWriteSettings(state_);
        return;
    }
    try {
        loadOrWriteSettings(state_);
        settingsOwned_ = true;
    } catch (const FileError& e) {
        state_.settings = Settings{};
        showMessage(unreadSettingsText(e.what(), path));
    }
}

void TMainForm::stepLauncher() {
    writeLauncher(state_.path(ProgramFile));
}

// The launcher is a convenience: one that cannot be written is skipped without
// a message, and never stops the start-up chain.
void TMainForm::writeLauncher(const std::string& target) {
    try {
        writeDesktopLauncher(state_.profileFolder, target);
    } catch (const std::exception&) {}
}

void TMainForm::stepPrintState() {
    derivePrintState(state_);
    setPrintButtonEnabled(true);
    setFontSelectPosition(7 - state_.printMode);
    setSpinFontText(fromCp437(PrintModeNames[static_cast<std::size_t>(state_.printMode)]));
}

void TMainForm::stepArchiveButtons() {
    const bool haveText = fileExists(state_.path(DayTextFile));
    ui_->SaveButton->setEnabled(haveText);
    ui_->LoadButton->setEnabled(haveText);
}

// A counter file that cannot be read is told; the start goes on counting from 0.
void TMainForm::stepPrintCounter() {
    if (const std::string told = loadPrintCountOrDefault(state_); !told.empty()) showMessage(told);
    setPrintCounterText(QStringLiteral("    "));
}

// Every start replaces the help texts and the sample schedule.
void TMainForm::writeBuiltInTexts() {
    quarnell::writeBuiltInTexts(state_);
}

// The race date shows before the text is written, also when writing fails.
void TMainForm::stepDecode() {
    const DayDecoding day = decodeDay(
        state_,
        [this] {
            ui_->RaceDate->setText(fromCp437(state_.raceDate));
            if (progressHook()) progressHook()({QStringLiteral("Decoding the day file...")});
        },
        reportProgress(progressHook(), QStringLiteral("Splitting the day text: %1 reports")));
    // A day file that is cut short, disagrees with its header or is no file
    // at all is told, and the start goes on with the day text there is.
    if (!day.notice.empty()) showMessage(day.notice);
    // Without a day file the empty list says where one goes.
    if (findDayFile(state_.path(DataFolder)).empty())
        ui_->ReportListBox->setEmptyText(local(noDayFileText(state_.path(DataFolder))));
}

void TMainForm::stepSplitAndIndex() {
    if (!fileExists(state_.path(DayTextFile))) return;
    DayLoadProgress progress;
    progress.split = reportProgress(progressHook(), QStringLiteral("Splitting the day text: %1 reports"));
    progress.indexing = [this](std::size_t reports) {
        if (progressHook() && reports >= kManyReports)
            progressHook()({QStringLiteral("Building the report list of %1 reports...").arg(reports)});
    };
    ui_->ReportListBox->setEntries({}, -1);
    const std::vector<ListEntry> entries = loadDayReports(state_, ScheduleLoad::Always, progress);
    setListEntries(entries, firstNonEmpty(entries));
}

void TMainForm::stepDefaultChecks() {
    std::vector<ListEntry> entries = listEntries();
    applyDefaultChecks(entries);
    setListEntries(entries, selectedIndex());
}

void TMainForm::stepFirstReport() {
    const std::vector<ListEntry> entries = listEntries();
    if (!entries.empty()) showInViewer(state_.path(entries.front().text));
}

// The shut-down: the reports are joined back into the day text, then the
// settings are written. False when a file error stopped it. Settings that
// cannot be written hold the close up once: the message says so, and the next
// close tries again and, failing, closes without them (a missing Exec/ folder
// never keeps the window open for good). The join's progress has ended before
// any message shows.
bool TMainForm::cleanUp() {
    try {
        const WorkShown shown(progressHook());
        joinReports(state_.baseFolder, state_.reportNames,
                    reportProgress(progressHook(),
                                   QStringLiteral("Joining the reports back into Quarnell.TXT, then removing "
                                                  "their files: step %1 of %2")),
                    &state_.retiredFiles);
    } catch (const std::exception& e) {
        showMessage(e.what());
        return false;
    }
    if (!settingsOwned_) return true;
    try {
        writeSettings(state_.path(SettingsFile), state_.settings);
        return true;
    } catch (const std::exception& e) {
        if (settingsCloseWarned_) return true;
        settingsCloseWarned_ = true;
        showMessage(std::string(e.what()) + "\n\n" + SettingsNotSavedNote);
        return false;
    }
}

// A close that cleanUp could not finish does not take place.
// A close asked for again while one runs (the window system's close button
// is not held up by the progress dialog) waits for that one.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->ignore();
        return;
    }
    closing_ = true;
    // The window goes at once; what the close must write is written after,
    // and the window comes back when that fails.
    const bool wasVisible = isVisible();
    hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool done = cleanUp();
    closing_ = false;
    if (done) {
        event->accept();
    } else {
        if (wasVisible) show();
        event->ignore();
    }
}

}  // namespace quarnell
