#include "print/qt/PrintController.h"

#include "app/InstallFiles.h"
#include "app/qt/MainView.h"
#include "io/FileError.h"
#include "io/TextFile.h"
#include "print/CanvasRenderer.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"
#include "print/PrintModes.h"
#include "print/qt/PrintFailure.h"
#include "print/qt/PrinterXForm.h"
#include "print/qt/ProgressPrinter.h"
#include "print/qt/QtPrinter.h"
#include "print/qt/SpoolProgress.h"
#include "io/ProgramFiles.h"

#include <QPrintDialog>

#include <algorithm>
#include <optional>

namespace quarnell {

namespace {

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Disables PrintButton (and refuses a second command) for one job and enables
// the button again however the job ends.
class JobGuard {
public:
    JobGuard(MainView& view, bool& busy) : view_(view), busy_(busy) {
        busy_ = true;
        view_.setPrintButtonEnabled(false);
    }
    ~JobGuard() {
        view_.setPrintButtonEnabled(true);
        busy_ = false;
    }
    JobGuard(const JobGuard&) = delete;
    JobGuard& operator=(const JobGuard&) = delete;

private:
    MainView& view_;
    bool& busy_;
};

}  // namespace

PrintController::PrintController(AppState& state, MainView& view, Printer& printer, RawSpooler& spooler,
                                 TPrinterXForm& printerXForm, CountStore storeCount, QObject* parent)
    : QObject(parent),
      state_(state),
      view_(view),
      printer_(printer),
      spooler_(spooler),
      printerXForm_(printerXForm),
      storeCount_(std::move(storeCount)),
      clock_(localNow) {
    if (!storeCount_) {
        storeCount_ = [this](std::uint16_t count) { savePrintCount(state_.baseFolder, count); };
    }
}

void PrintController::setClock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock(localNow);
}

void PrintController::setSetupDialog(SetupDialog dialog) {
    setupDialog_ = std::move(dialog);
}

std::string PrintController::prnPath() const {
    return state_.path(PrintFile);
}
std::string PrintController::pclPath() const {
    return state_.path(PclFile);
}

void PrintController::fontSelectClick(int newPosition) {
    const int position = ((newPosition % PrintModeCount) + PrintModeCount) % PrintModeCount;
    if (view_.fontSelectPosition() != position) view_.setFontSelectPosition(position);
    const int mode = PrintModeCount - 1 - position;
    state_.printMode = mode;
    view_.setSpinFontText(QString::fromStdString(PrintModeNames[static_cast<std::size_t>(mode)]));
    view_.setPrintButtonEnabled(true);

    // The mode replaces every bit; legal and duplex come from the dialog's boxes.
    auto flags = static_cast<std::uint16_t>(mode);
    state_.legalPaper = printerXForm_.legalChecked();
    state_.duplexPrinting = printerXForm_.duplexChecked();
    if (state_.legalPaper) flags = static_cast<std::uint16_t>(flags | 0x08);
    if (state_.duplexPrinting) flags = static_cast<std::uint16_t>(flags | 0x10);
    state_.settings.printFlags = flags;
}

void PrintController::spinFontDblClick() {
    if (state_.printJobRunning) return;
    if (!isPclMode(state_.printMode)) {
        openPrinterSetupDialog();
    } else {
        printerXForm_.exec();  // the dialog applies the printer itself
    }
}

void PrintController::openPrinterSetupDialog() {
    if (setupDialog_) {
        setupDialog_();
        return;
    }
    auto* qtPrinter = dynamic_cast<QtPrinter*>(&printer_);
    if (qtPrinter == nullptr) return;
    QPrintDialog dialog(&qtPrinter->qprinter(), view_.window());
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return;
    // The printer chosen there becomes the current printer of both renderers.
    const std::string chosen = qtPrinter->qprinter().printerName().toStdString();
    const std::vector<std::string> names = printer_.printerNames();
    const auto found = std::find(names.begin(), names.end(), chosen);
    if (found != names.end()) {
        const int index = static_cast<int>(found - names.begin());
        if (index != printer_.printerIndex()) printer_.setPrinterIndex(index);
    }
}

void PrintController::printButtonClick() {
    if (state_.printJobRunning) return;
    JobGuard guard(view_, state_.printJobRunning);
    const std::vector<ListEntry> entries = view_.listEntries();
    const bool anyChecked =
        std::any_of(entries.begin(), entries.end(), [](const ListEntry& entry) { return entry.checked; });
    if (!anyChecked) return;

    const std::tm now = clock_();
    try {
        // Counted and stored before printing: a job counts whether or not it prints.
        state_.printCount = nextPrintCount(state_.printCount);
        storeCount_(state_.printCount);
        const Stamp stamp = makeStamp(now, state_.printCountText());
        writePrintFile(prnPath(), state_.baseFolder, entries, stamp);
        view_.setPrintCounterText(QStringLiteral("----"));
        state_.legalPaper = printerXForm_.legalChecked();
        state_.duplexPrinting = printerXForm_.duplexChecked();
        const std::optional<std::string> failure = render();
        removePrintFiles();
        if (failure) {
            view_.showMessage(*failure);
        } else {
            view_.setPrintCounterText(QStringLiteral("-OK-"));
        }
    } catch (const std::exception& error) {
        removePrintFilesQuietly();
        view_.showMessage(error.what());
    }
}

void PrintController::quickie() {
    if (state_.printJobRunning) return;
    JobGuard guard(view_, state_.printJobRunning);
    try {
        writeViewPrintFile(prnPath(), state_.currentViewPath);
        const std::optional<std::string> failure = render();
        removePrintFiles();
        if (failure) view_.showMessage(*failure);
    } catch (const std::exception& error) {
        removePrintFilesQuietly();
        view_.showMessage(error.what());
    }
}

std::optional<std::string> PrintController::render() {
    const int mode = state_.printMode;
    const char code = layoutCode(mode);
    if (!isPclMode(mode)) {
        try {
            ProgressPrinter progress(printer_, view_.window());
            printOnCanvas(progress, prnPath(), code, state_.legalPaper);
        } catch (const PrinterError& error) {
            return printFailureText(printer_.currentPrinterName(), error.what());
        }
        return std::nullopt;
    }
    renderPclJob(prnPath(), pclPath(), code, state_.legalPaper, state_.duplexPrinting);
    const std::string printerName = printer_.currentPrinterName();
    const SpoolResult result = spoolWithProgress(spooler_, printerName, pclPath(), view_.window());
    if (result.ok()) return std::nullopt;
    if (result.status == SpoolResult::Status::Cancelled && !mentionsPrinter(result.error, printerName)) {
        return "The job for " + printerLabel(printerName) + " was cancelled.";
    }
    return printFailureText(printerName, result.error.empty() ? "the job was not accepted" : result.error);
}

void PrintController::removePrintFiles() {
    removeFileIfExists(prnPath());
    removeFileIfExists(pclPath());
}

void PrintController::removePrintFilesQuietly() {
    try {
        removePrintFiles();
    } catch (const FileError&) {
        // The job has already failed with its own message; the next job overwrites the files.
    }
}

}  // namespace quarnell
