/*
 * Turns the window's print commands into PrintRequest values and runs them one at a time. Choosing
 * a mode writes it, with the dialog's paper options, to state_.print and the settings, and both
 * request builders take the mode from there. print() marks the job as running, run() puts the
 * canvas and the spooler behind one shared progress object and calls runPrintJob, and the outcome
 * comes back as paper flags, counter text or a message. AppState::printJobRunning is the shared
 * gate, tested before a dialog opens or a job starts.
 */
#include "print/qt/PrintController.h"

#include "state/InstallFiles.h"
#include "ui/qt/MainView.h"
#include "print/PrintModes.h"
#include "print/qt/CommandGuard.h"
#include "print/qt/JobProgress.h"
#include "print/qt/PrinterSetup.h"
#include "print/qt/PrinterXForm.h"
#include "print/qt/ProgressPrinter.h"
#include "print/qt/SpoolProgress.h"
#include "io/ProgramFiles.h"

namespace quarnell {

namespace {

// The job's fixed points as the window shows them.
class WindowEvents : public PrintJobEvents {
public:
    WindowEvents(AppState& state, MainView& view, const PrintController::CountStore& store)
        : state_(state), view_(view), store_(store) {}
    void storeCount(std::uint16_t count) override {
        // The count in memory is set first, so it holds the new number even when store_ throws.
        state_.printCount = count;
        store_(count);
    }
    void printFileWritten() override {
        if (counting) view_.setPrintCounterText(QStringLiteral("----"));
    }
    bool counting = false;  // the print job shows its progress in PrintCounter; the current view does not

private:
    AppState& state_;
    MainView& view_;
    const PrintController::CountStore& store_;
};

}  // namespace

PrintController::PrintController(AppState& state, MainView& view, PrinterChoice& choice, Printer& canvas,
                                 RawSpooler& spooler, WindowRef<TPrinterXForm> printerXForm,
                                 CountStore storeCount, QObject* parent)
    : QObject(parent),
      state_(state),
      view_(view),
      choice_(choice),
      canvas_(canvas),
      spooler_(spooler),
      printerXForm_(std::move(printerXForm)),
      storeCount_(std::move(storeCount)),
      clock_(localTimeNow) {
    if (!storeCount_) {
        // The base folder is read at each store, not here, so a later change of it is followed.
        storeCount_ = [this](std::uint16_t count) { savePrintCount(state_.baseFolder, count); };
    }
}

void PrintController::setClock(Clock clock) {
    // An empty clock brings back localTimeNow, since calling an empty std::function would throw.
    clock_ = clock ? std::move(clock) : Clock(localTimeNow);
}

void PrintController::setPrinterSetup(PrinterSetup* setup) {
    setup_ = setup;
}

std::string PrintController::prnPath() const {
    return state_.path(PrintFile);
}
std::string PrintController::pclPath() const {
    return state_.path(PclFile);
}

void PrintController::fontSelectClick(int newPosition) {
    // The remainder of a negative number is negative in C++, hence the second step: with 8 modes,
    // -1 gives -1, then 7, then 7, so mode 0; position 8 wraps to 0, which is mode 7. The result
    // is always a valid index into PrintModeNames.
    const int position = ((newPosition % PrintModeCount) + PrintModeCount) % PrintModeCount;
    if (view_.fontSelectPosition() != position) view_.setFontSelectPosition(position);
    const int mode = PrintModeCount - 1 - position;
    view_.setSpinFontText(QString::fromStdString(PrintModeNames[static_cast<std::size_t>(mode)]));
    view_.setPrintButtonEnabled(true);

    // The mode replaces every bit; legal and duplex come from the dialog's boxes.
    const PclOptions options = pclOptions();
    state_.print = {mode, options.legal, options.duplex};
    // Packed from the state set just above, so the order of these two lines matters.
    state_.settings.printFlags = packPrintFlags(state_.print);
}

void PrintController::spinFontDblClick() {
    if (state_.printJobRunning) return;
    if (!isPclMode(state_.print.mode)) {
        if (setup_)
            if (const std::string problem = setup_->run(view_.window()); !problem.empty())
                view_.showMessage(problem);
    } else {
        printerXForm_->setDuplexOffered(layoutCode(state_.print.mode) != 'G');
        printerXForm_->exec();  // the dialog applies the printer itself
    }
}

PrintController::PclOptions PrintController::pclOptions() const {
    const TPrinterXForm* form = printerXForm_.ifMade();
    if (form == nullptr) return {};
    return {form->legalChecked(), form->duplexChecked(), form->printerAddress()};
}

PrintRequest PrintController::request(PrintRequest::Source source, bool legal, bool duplex) const {
    PrintRequest request;
    request.source = source;
    request.printMode = state_.print.mode;
    request.legal = legal;
    request.duplex = duplex;
    // Raw PCL jobs go to the printer's own address when one was given.
    const std::string address = pclOptions().address;
    // An address applied in the PCL dialog has no effect in a WIN mode: the job then goes to the
    // current printer.
    request.printerName =
        isPclMode(state_.print.mode) && !address.empty() ? address : choice_.currentPrinterName();
    request.prnPath = prnPath();
    request.pclPath = pclPath();
    return request;
}

PrintOutcome PrintController::run(const PrintRequest& request, bool counting) {
    WindowEvents events(state_, view_, storeCount_);
    events.counting = counting;
    // Declared before the two wrappers that use it, so it is destroyed after them. The dialog is
    // hidden when this function returns, before print() shows any message.
    JobProgress progress(view_.window());
    ProgressPrinter canvas(canvas_, request.printerName, progress);
    ProgressSpooler spooler(spooler_, progress);
    return runPrintJob(request, canvas, spooler, events);
}

PrintRequest PrintController::printJobRequest() const {
    const PclOptions options = pclOptions();
    // Paper and duplex come from the dialog's boxes as they stand now, whereas
    // currentViewRequest() takes them from state_.print, as the last mode choice or job left them.
    PrintRequest job = request(PrintRequest::Source::CheckedReports, options.legal, options.duplex);
    job.entries = view_.listEntries();
    job.baseFolder = state_.baseFolder;
    job.localTime = clock_();
    job.printCount = state_.printCount;
    return job;
}

PrintRequest PrintController::currentViewRequest() const {
    PrintRequest view = request(PrintRequest::Source::CurrentView, state_.print.legal, state_.print.duplex);
    view.viewPath = state_.currentViewPath;
    return view;
}

void PrintController::printButtonClick() {
    if (state_.printJobRunning) return;
    print(printJobRequest());
}

void PrintController::quickie() {
    if (state_.printJobRunning) return;
    print(currentViewRequest());
}

void PrintController::print(const PrintRequest& job) {
    // Tested here too because the preview calls print() directly. It must come before the guard: a
    // second guard would clear the flag on its way out while the first job still runs.
    if (state_.printJobRunning) return;
    CommandGuard guard(state_.printJobRunning, &view_);
    if (job.source == PrintRequest::Source::CurrentView) {
        const PrintOutcome outcome = run(job, false);
        // With nothing printed, the paper flag stays as it was.
        if (outcome.status == PrintOutcome::Status::NothingToPrint) {
            view_.showMessage(outcome.message);
            return;
        }
        state_.print.legal = outcome.legalPaper;
        if (outcome.status != PrintOutcome::Status::Printed) view_.showMessage(outcome.message);
        return;
    }
    const PrintOutcome outcome = run(job, true);
    if (outcome.status == PrintOutcome::Status::NothingToPrint) {
        view_.showMessage(outcome.message);
        return;
    }
    // The program-wide flags follow the dialog's boxes at every job; the canvas
    // renderer leaves the paper shape it found.
    state_.print.legal = outcome.legalPaper;
    // Duplex is taken from the request, legal from the outcome; both are kept even when the job
    // failed or was cancelled.
    state_.print.duplex = job.duplex;
    if (outcome.status == PrintOutcome::Status::Printed)
        view_.setPrintCounterText(QStringLiteral("-OK-"));
    else
        view_.showMessage(outcome.message);
}

}  // namespace quarnell
