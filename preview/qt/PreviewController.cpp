/*
 * Builds the job a print command would send, turns it into pages and shows them in a window whose
 * Print runs that command. The paper is read once at the start, so the job's layout and the drawn
 * sheets rest on the same values. A job that failed or has nothing to print ends in a message, and
 * no window opens. Request, window and print action live only for the one call.
 */
#include "preview/qt/PreviewController.h"

#include "ui/qt/MainView.h"
#include "print/PreparedJob.h"
#include "preview/qt/PreviewPages.h"
#include "preview/qt/PreviewWindow.h"
#include "print/qt/PrintController.h"
#include "schedule/ScheduleJob.h"
#include "schedule/SchedulePrint.h"
#include "schedule/qt/ScheduleController.h"
#include "schedule/qt/SimoOpts.h"

#include <QApplication>
#include <QCursor>

namespace quarnell {

namespace {

// One hook for the whole program, built on first use, so it stays in force for later previews
// until it is set again.
PreviewController::WindowHook& windowHook() {
    static PreviewController::WindowHook hook = [](PreviewWindow& window) { window.exec(); };
    return hook;
}

struct PreviewSpec {
    const char* what;     // the command, as the window's title names it
    const char* pdfName;  // the PDF file name offered
};

PreviewSpec specOf(PreviewSource source) {
    switch (source) {
        case PreviewSource::PrintJob: return {"PRINT", "Quarnell.pdf"};
        case PreviewSource::CurrentView: return {"PRINT Current View  Only", "Quarnell View.pdf"};
        case PreviewSource::Schedule: break;
    }
    return {"Print Simo Schedule", "Quarnell Schedule.pdf"};
}

// The wait cursor while a job is rendered for the preview.
class WaitCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore; a copy of this object
    // would restore twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void PreviewController::setWindowHook(WindowHook hook) {
    // Calling an empty std::function throws, so an empty hook puts the modal default back.
    windowHook() = hook ? std::move(hook) : WindowHook([](PreviewWindow& window) { window.exec(); });
}

PreviewController::PreviewController(AppState& state, MainView& view, PrintController& print,
                                     ScheduleController& schedule, WindowRef<TSimoOpts> simoOpts,
                                     PaperSource paper)
    : state_(state),
      view_(view),
      print_(print),
      schedule_(schedule),
      simoOpts_(std::move(simoOpts)),
      paper_(std::move(paper)) {}

void PreviewController::preview(PreviewSource source) {
    if (state_.printJobRunning) return;
    const PreviewPaper paper = paper_();
    const CanvasPage page = canvasPage(paper);
    PrintRequest request;
    PreparedJob job;
    {
        // The block ends before any message or window appears, so the user never works under the
        // wait cursor.
        const WaitCursor wait;
        if (source == PreviewSource::Schedule) {
            // This branch leaves request at its defaults; the print action below does not read it
            // for a schedule.
            const std::vector<std::string> lines =
                selectScheduleLines(state_.scheduleLines, view_.listEntries());
            job = prepareScheduleJob(lines, view_.raceDateText(), state_.simoOptimum, state_.simoMaximum,
                                     simoOpts_->twoUpChecked(), page);
        } else {
            request =
                source == PreviewSource::PrintJob ? print_.printJobRequest() : print_.currentViewRequest();
            job = prepareJob(request, page);
        }
    }
    if (job.outcome.status == PrintOutcome::Status::Failed ||
        job.outcome.status == PrintOutcome::Status::NothingToPrint) {
        view_.showMessage(job.outcome.message);
        return;
    }
    const PreviewSpec spec = specOf(source);
    PreviewWindow window(previewPages(std::move(job), paper.layout), QString::fromLatin1(spec.what),
                         QString::fromLatin1(spec.pdfName),
                         QString::fromLocal8Bit(state_.profileFolder.c_str()), view_.window());
    // Captures request by reference: it is declared before window and so outlives it, but a hook
    // must not keep the action beyond this call.
    window.setPrintAction([this, source, &request] {
        if (source == PreviewSource::Schedule)
            schedule_.printSimoClick();
        else
            print_.print(request);
    });
    windowHook()(window);
}

}  // namespace quarnell
