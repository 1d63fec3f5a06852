#pragma once
// Sends a job from a worker thread under the job's progress dialog, so the
// window keeps painting and the user can give up on a print server that does
// not answer.
#include "print/RawSpooler.h"

#include <string>

namespace quarnell {

class JobProgress;

// Runs spooler.spoolFile(printerName, path, format) on a worker thread and
// returns its result once it has ended. Meanwhile the job's progress dialog
// (made with objectName "SpoolProgress" when the job has none yet) says
// "Sending the job to NAME ..."; its Cancel sets the spooler's cancel flag,
// and the dialog stays up ("Cancelling ...") until the spooler has given up.
// A job cancelled before it starts is not sent at all.
SpoolResult spoolWithProgress(RawSpooler& spooler, const std::string& printerName, const std::string& path,
                              DocumentFormat format, JobProgress& progress);

// A spooler that sends every job through spoolWithProgress.
class ProgressSpooler : public RawSpooler {
public:
    ProgressSpooler(RawSpooler& target, JobProgress& progress) : target_(target), progress_(progress) {}
    // The caller's cancel flag is not used: the dialog's Cancel is the cancel.
    SpoolResult spoolFile(const std::string& printerName, const std::string& path, DocumentFormat format,
                          const std::atomic<bool>* cancel = nullptr) override;

private:
    RawSpooler& target_;
    JobProgress& progress_;
};

}  // namespace quarnell
