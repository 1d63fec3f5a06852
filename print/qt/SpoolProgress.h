#pragma once
// Sends a job from a worker thread while a modal progress dialog stands over
// the window, so the window keeps painting and the user can give up on a
// print server that does not answer.
#include "print/RawSpooler.h"

#include <string>

class QWidget;

namespace quarnell {

// Runs spooler.spoolFile(printerName, path, format) on a worker thread and
// returns its result once it has ended. Meanwhile an application-modal
// QProgressDialog (objectName "SpoolProgress") with a "Cancel" button stands
// over parent; Cancel, Escape or closing the dialog sets the spooler's cancel
// flag, and the dialog stays up ("Cancelling ...") until the spooler has given up.
SpoolResult spoolWithProgress(RawSpooler& spooler, const std::string& printerName, const std::string& path,
                              DocumentFormat format, QWidget* parent);

// A spooler that sends every job through spoolWithProgress over parent.
class ProgressSpooler : public RawSpooler {
public:
    ProgressSpooler(RawSpooler& target, QWidget* parent)
        : target_(target), parent_(parent) {}  // both outlive it
    // The caller's cancel flag is not used: the dialog's Cancel is the cancel.
    SpoolResult spoolFile(const std::string& printerName, const std::string& path, DocumentFormat format,
                          const std::atomic<bool>* cancel = nullptr) override;

private:
    RawSpooler& target_;
    QWidget* parent_;
};

}  // namespace quarnell
