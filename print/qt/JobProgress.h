#pragma once
// The one progress dialog of a print job, shared by its drawing
// (ProgressPrinter) and its hand-over to the spooler (ProgressSpooler), so
// the user sees one dialog with one Cancel from the first sheet until the
// printer has the job.
//
// The dialog is made and shown at the first show() and hidden when this
// object goes away. Cancel, Escape or the close box set the cancel flag, show
// "Cancelling the job ..." and grey the button out; the job itself stops at
// its next look at the flag.
#include <QString>

#include <atomic>
#include <memory>

class QWidget;

namespace quarnell {

class JobProgressDialog;

class JobProgress {
public:
    explicit JobProgress(QWidget* parent);  // parent must outlive this
    ~JobProgress();
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    // Shows label; the first call makes the dialog, with objectName.
    // Nothing changes once the job is being cancelled.
    void show(const QString& objectName, const QString& label);
    // Lets the window paint and the Cancel button work.
    void pumpEvents();
    bool cancelled() const { return cancel_.load(); }
    const std::atomic<bool>& cancelFlag() const { return cancel_; }
    bool shown() const { return dialog_ != nullptr; }

private:
    QWidget* parent_;
    std::unique_ptr<JobProgressDialog> dialog_;
    std::atomic<bool> cancel_{false};
};

}  // namespace quarnell
