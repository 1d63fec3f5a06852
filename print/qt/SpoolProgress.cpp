/*
 * Shows the progress dialog and runs the target spooler off the calling thread, with the dialog's
 * cancel flag handed to it.
 */
#include "print/qt/SpoolProgress.h"

#include "print/PrintFailure.h"
#include "print/qt/JobProgress.h"
#include "print/qt/OffThread.h"

namespace quarnell {

SpoolResult spoolWithProgress(RawSpooler& spooler, const std::string& printerName, const std::string& path,
                              DocumentFormat format, JobProgress& progress) {
    SpoolResult result;
    result.printer = printerName;
    progress.show(
        QStringLiteral("SpoolProgress"),
        QStringLiteral("Sending the job to %1 ...").arg(QString::fromStdString(printerLabel(printerName))));
    if (progress.cancelled()) {
        result.status = SpoolResult::Status::Cancelled;
        return result;
    }
    const std::atomic<bool>* cancel = &progress.cancelFlag();
    // The lambda holds result and the arguments by reference, so runOffThread must not return
    // before the spooler has ended. The spooler's result replaces the one prepared above.
    runOffThread([&] { result = spooler.spoolFile(printerName, path, format, cancel); });
    return result;
}

SpoolResult ProgressSpooler::spoolFile(const std::string& printerName, const std::string& path,
                                       DocumentFormat format, const std::atomic<bool>*) {
    return spoolWithProgress(target_, printerName, path, format, progress_);
}

}  // namespace quarnell
