// TMainForm: the start-up chain (dirtyUp) and the shut-down (cleanUp).
#include "app/qt/MainForm.h"

#include "ui_MainForm.h"

#include "app/DesktopLauncher.h"
#include "app/Folders.h"
#include "app/StartSteps.h"
#include "app/qt/BuiltInTexts.h"
#include "data/Decoder.h"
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
}  // namespace

// The window's side of the shared start steps: their messages, their
// progress, what each shows when it has run, and the window's own steps that
// follow it.
class TMainForm::WindowStart : public StartFront {
public:
    explicit WindowStart(TMainForm& form) : form_(form) {}

    // Every start replaces the help texts and the sample schedule.
    void writeBuiltInTexts(const AppState& state) override { quarnell::writeBuiltInTexts(state); }
    void unreadable(const FileError&, const std::string& message) override { form_.showMessage(message); }
    void tell(const std::string& message) override { form_.showMessage(message); }
    // The race date shows before the text is written, also when writing fails.
    void raceDateKnown() override {
        form_.whenBuilt(
            [&form = form_, date = fromCp437(form_.state_.raceDate)] { form.ui_->RaceDate->setText(date); });
        if (progressHook()) progressHook()({QStringLiteral("Decoding the day file...")});
    }
    DayLoadProgress dayLoadProgress() override {
        return quarnell::dayLoadProgress(progressHook(),
                                         QStringLiteral("Splitting the day text: %1 reports"));
    }
    void stepDone(StartStep step) override {
        form_.showStartStep(step);
        ++form_.completedSteps_;
        form_.runOwnStartSteps(step);
    }

private:
    TMainForm& form_;
};

// The start-up chain: the shared steps of StartSequence with the window's own
// steps declared among them. The controls are built while the day is decoded
// and loaded; what a step before shows waits for them (whenBuilt). A failing
// step ends the chain; the window opens with what the earlier steps did.
void TMainForm::dirtyUp() {
    try {
        runOwnStartSteps(std::nullopt);
        WindowStart front(*this);
        runStartSequence(state_, front, started_, [this] { buildWindow(); });
    } catch (const std::exception& e) {
        if (!built_) buildWindow();
        showMessage(e.what());
    }
}

// Runs the window's own steps declared after the shared step `after` (none:
// before the shared steps), in their order.
void TMainForm::runOwnStartSteps(std::optional<StartStep> after) {
    struct OwnStep {
        std::optional<StartStep> after;
        void (TMainForm::*run)();
    };
    static constexpr OwnStep kOwnSteps[] = {
        {std::nullopt, &TMainForm::stepCaption},
        {std::nullopt, &TMainForm::stepFolders},
        {StartStep::LoadSettings, &TMainForm::stepLauncher},
        {StartStep::DerivePrintState, &TMainForm::stepArchiveButtons},
        {StartStep::LoadDay, &TMainForm::stepReportList},
        {StartStep::LoadDay, &TMainForm::stepFirstReport},
    };
    for (const OwnStep& step : kOwnSteps) {
        if (step.after != after) continue;
        (this->*step.run)();
        ++completedSteps_;
    }
}

// What a shared step shows in the window once it has run.
void TMainForm::showStartStep(StartStep step) {
    switch (step) {
        case StartStep::ReadInstallationId:
            whenBuilt([this, id = state_.installationId] { showInstallationId(id); });
            break;
        case StartStep::DerivePrintState:
            whenBuilt([this, mode = state_.print.mode] {
                setPrintButtonEnabled(true);
                setFontSelectPosition(7 - mode);
                setSpinFontText(fromCp437(PrintModeNames[static_cast<std::size_t>(mode)]));
            });
            break;
        case StartStep::LoadPrintCounter:
            whenBuilt([this] { setPrintCounterText(QStringLiteral("    ")); });
            break;
        case StartStep::DecodeDay:
            // Without a day file the empty list says where one goes.
            if (findDayFile(state_.path(DataFolder)).empty())
                ui_->ReportListBox->setEmptyText(local(noDayFileText(state_.path(DataFolder))));
            break;
        default: break;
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

void TMainForm::stepArchiveButtons() {
    const bool haveText = fileExists(state_.path(DayTextFile));
    whenBuilt([this, haveText] {
        ui_->SaveButton->setEnabled(haveText);
        ui_->LoadButton->setEnabled(haveText);
    });
}

// The report list of the day, checked by the default rules.
void TMainForm::stepReportList() {
    const std::vector<ListEntry> entries = std::exchange(started_.entries, {});
    setListEntries(entries, firstNonEmpty(entries));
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
        joinReports(state_.baseFolder, state_.reportNames, joinProgress(progressHook()),
                    &state_.retiredFiles);
    } catch (const std::exception& e) {
        showMessage(e.what());
        return false;
    }
    if (!started_.settingsOwned) return true;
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
