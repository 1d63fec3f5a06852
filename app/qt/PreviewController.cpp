/*
 * Turns a print command into a job held in memory, shows its pages, and sends that same job when
 * Print is pressed. Data runs from preview through build, which fills a Built, into the window;
 * the window's print action leads back through printBuilt to send. Building works on copies and
 * temporary files, so the counter and the paper flags in the shared state change only in
 * printBuilt. The flag state_.printJobRunning keeps both opening a preview and printing from one
 * out while a job runs.
 */
#include "app/qt/PreviewController.h"

#include "app/InstallFiles.h"
#include "app/qt/MainView.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"
#include "print/PreparedJob.h"
#include "print/PrintJob.h"
#include "print/PrintModes.h"
#include "print/qt/PreviewPages.h"
#include "print/qt/PreviewWindow.h"
#include "print/qt/PrintFailure.h"
#include "print/qt/PrinterXForm.h"
#include "print/qt/ProgressPrinter.h"
#include "print/qt/SpoolProgress.h"
#include "schedule/ScheduleJob.h"
#include "schedule/SchedulePrint.h"
#include "schedule/qt/SimoOpts.h"

#include <QApplication>
#include <QCursor>

#include <ctime>

namespace quarnell {

// After build exactly one of pcl and canvas is set, and send chooses its route by that. Both point
// into the object pages owns, so they are valid only while that object lives, whoever holds it by
// then.
struct PreviewController::Built {
    std::unique_ptr<PreviewPages> pages;
    const PclSheets* pcl = nullptr;        // a raw job's stream
    const CanvasSheets* canvas = nullptr;  // a canvas job's calls
    bool legalPaper = false;               // for the state once printed
    bool duplexPrinting = false;
    QString what;
    QString pdfName;
};

namespace {

PreviewController::WindowHook& windowHook() {
    // A function's static is made at the first call, so the hook can be set at any time without
    // depending on initialisation order.
    static PreviewController::WindowHook hook = [](PreviewWindow& window) { window.exec(); };
    return hook;
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Refuses a second print command and disables PrintButton while a job runs.
class Busy {
public:
    // Sets the flag without testing it, so the caller must test first: a second Busy inside the
    // first would clear the flag while the outer job still runs.
    Busy(MainView& view, bool& running) : view_(view), running_(running) {
        running_ = true;
        view_.setPrintButtonEnabled(false);
    }
    ~Busy() {
        view_.setPrintButtonEnabled(true);
        running_ = false;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    MainView& view_;
    bool& running_;
};

// The print files a preview makes go again however the preview ends.
class PrintFiles {
public:
    explicit PrintFiles(const AppState& state) : prn_(state.path(PrintFile)), pcl_(state.path(PclFile)) {}
    ~PrintFiles() {
        // A destructor must not let an exception out: during unwinding from a failed build it
        // would end the program.
        try {
            removeFileIfExists(prn_);
            removeFileIfExists(pcl_);
        } catch (const std::exception&) {
            // the next job overwrites them
        }
    }
    PrintFiles(const PrintFiles&) = delete;
    PrintFiles& operator=(const PrintFiles&) = delete;
    const std::string& prn() const { return prn_; }
    const std::string& pcl() const { return pcl_; }

private:
    std::string prn_;
    std::string pcl_;
};

}  // namespace

void PreviewController::setWindowHook(WindowHook hook) {
    // An empty hook brings the modal default back, so windowHook() always holds something
    // callable.
    windowHook() = hook ? std::move(hook) : WindowHook([](PreviewWindow& window) { window.exec(); });
}

PreviewController::PreviewController(AppState& state, MainView& view, Printer& printer, RawSpooler& spooler,
                                     TPrinterXForm& printerXForm, TSimoOpts& simoOpts)
    : state_(state),
      view_(view),
      printer_(printer),
      spooler_(spooler),
      printerXForm_(printerXForm),
      simoOpts_(simoOpts) {}

void PreviewController::preview(PreviewSource source) {
    if (state_.printJobRunning) return;
    std::optional<Built> built;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        built.emplace(build(source));
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        // Override cursors stack, so each path restores exactly once, here before the message so
        // that it does not show under a wait cursor.
        QApplication::restoreOverrideCursor();
        view_.showMessage(error.what());
        return;
    }
    Built& job = *built;
    // Moving job.pages hands over the pointer, not the sheets, so job.pcl and job.canvas still
    // point at them. The job is declared before the window and so outlives it, which the print
    // action's reference to it needs.
    PreviewWindow window(std::move(job.pages), job.what, job.pdfName,
                         QString::fromLocal8Bit(state_.profileFolder.c_str()), view_.window());
    window.setPrintAction([this, source, &job] { printBuilt(source, job); });
    windowHook()(window);
}

PreviewController::Built PreviewController::build(PreviewSource source) {
    Built built;
    // Both files go when build returns; a raw job is later written anew from the stream its pages
    // keep.
    const PrintFiles files(state_);
    const CanvasPage page = destinationPage(printer_);
    PreparedJob job;
    if (source == PreviewSource::Schedule) {
        built.what = QStringLiteral("Print Simo Schedule");
        built.pdfName = QStringLiteral("Quarnell Schedule.pdf");
        const std::vector<std::string> lines = selectScheduleLines(state_.scheduleLines, view_.listEntries());
        job = prepareScheduleJob(lines, view_.raceDateText(), state_.simoOptimum, state_.simoMaximum,
                                 simoOpts_.twoUpChecked(), printer_, page);
    } else {
        // PRINT takes the options dialog's boxes; the current view the flags as they stand.
        const bool printJob = source == PreviewSource::PrintJob;
        built.legalPaper = printJob ? printerXForm_.legalChecked() : state_.legalPaper;
        built.duplexPrinting = printJob ? printerXForm_.duplexChecked() : state_.duplexPrinting;
        if (printJob) {
            built.what = QStringLiteral("PRINT");
            built.pdfName = QStringLiteral("Quarnell.pdf");
            // Stamped with the number this job gets when it is printed.
            const std::string number = [&] {
                // Counts up in a copy, so a preview closed without printing uses up no number.
                AppState next = state_;
                next.printCount = nextPrintCount(state_.printCount);
                return next.printCountText();
            }();
            writePrintFile(files.prn(), state_.baseFolder, view_.listEntries(),
                           makeStamp(localNow(), number));
        } else {
            built.what = QStringLiteral("PRINT Current View  Only");
            built.pdfName = QStringLiteral("Quarnell View.pdf");
            writeViewPrintFile(files.prn(), state_.currentViewPath);
        }
        job = prepareJob(files.prn(), files.pcl(), state_.printMode, built.legalPaper, built.duplexPrinting,
                         printer_, page);
        // A canvas job reports which paper it was really laid out for, and that replaces the
        // choice; a raw job keeps the choice.
        if (!job.raw) built.legalPaper = job.legalPaper;
    }
    // Read before the move below, after which job is no longer to be relied on.
    const bool raw = job.raw;
    built.pages = previewPages(std::move(job), destinationPaper(printer_));
    // The casts are unchecked: they hold only as long as previewPages returns PclPreviewPages for
    // a raw job and CanvasPreviewPages for any other.
    if (raw)
        built.pcl = &static_cast<PclPreviewPages&>(*built.pages).sheets();
    else
        built.canvas = &static_cast<CanvasPreviewPages&>(*built.pages).sheets();
    return built;
}

// Printing from the preview is the command it shows, with the job shown.
void PreviewController::printBuilt(PreviewSource source, const Built& built) {
    if (state_.printJobRunning) return;
    // Stands outside the try, so PrintButton stays disabled until any failure message has been
    // closed.
    Busy busy(view_, state_.printJobRunning);
    try {
        if (source == PreviewSource::PrintJob) {
            // The number is taken and stored before anything is sent, so a failed or cancelled job
            // uses it up too, and a count that cannot be stored stops the job. PrintCounter keeps
            // "----" unless the job succeeds.
            state_.printCount = nextPrintCount(state_.printCount);
            savePrintCount(state_.baseFolder, state_.printCount);
            view_.setPrintCounterText(QStringLiteral("----"));
        }
        // build leaves both flags false for a schedule; copying them would wipe the user's legal
        // and duplex choices.
        if (source != PreviewSource::Schedule) {
            state_.legalPaper = built.legalPaper;
            state_.duplexPrinting = built.duplexPrinting;
        }
        const std::optional<std::string> failure = send(built);
        if (failure) {
            view_.showMessage(*failure);
        } else if (source == PreviewSource::PrintJob) {
            view_.setPrintCounterText(QStringLiteral("-OK-"));
        }
    } catch (const std::exception& error) {
        view_.showMessage(error.what());
    }
}

std::optional<std::string> PreviewController::send(const Built& built) {
    const std::string printerName = printer_.currentPrinterName();
    if (built.canvas != nullptr) {
        // No sheets counts as success, without the printer being started.
        if (built.canvas->sheetCount() == 0) return std::nullopt;
        try {
            ProgressPrinter progress(printer_, view_.window());
            built.canvas->replay(progress);
        } catch (const PrinterError& error) {
            // Only a PrinterError becomes a returned text; other exceptions pass on to printBuilt,
            // which shows them.
            return printFailureText(printerName, error.what());
        }
        return std::nullopt;
    }
    // Lives until send returns, so the stream's file is still there while it is spooled and is
    // removed on every way out.
    const PrintFiles files(state_);
    writeAllBytesSafely(files.pcl(), built.pcl->stream());
    const SpoolResult result = spoolWithProgress(spooler_, printerName, files.pcl(), view_.window());
    if (result.ok()) return std::nullopt;
    // A cancellation gets the short text unless its error names the printer; then that error is
    // worth showing and goes through the failure text below.
    if (result.status == SpoolResult::Status::Cancelled && !mentionsPrinter(result.error, printerName))
        return "The job for " + printerLabel(printerName) + " was cancelled.";
    return printFailureText(printerName, result.error.empty() ? "the job was not accepted" : result.error);
}

}  // namespace quarnell
