#include "print/qt/SpoolProgress.h"

#include "print/qt/JobProgressDialog.h"
#include "print/PrintFailure.h"

#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <memory>

namespace quarnell {

SpoolResult spoolWithProgress(RawSpooler& spooler, const std::string& printerName, const std::string& path,
                              DocumentFormat format, QWidget* parent) {
    std::atomic<bool> cancel{false};
    SpoolResult result;
    JobProgressDialog dialog(
        QStringLiteral("Sending the job to %1 ...").arg(QString::fromStdString(printerLabel(printerName))),
        QStringLiteral("SpoolProgress"), parent);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancel = true;
        dialog.setLabelText(QStringLiteral("Cancelling the job ..."));
        dialog.disableCancel();
    });

    std::unique_ptr<QThread> worker(
        QThread::create([&] { result = spooler.spoolFile(printerName, path, format, &cancel); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    dialog.show();
    if (!worker->isFinished()) loop.exec();
    worker->wait();
    dialog.hide();
    return result;
}

SpoolResult ProgressSpooler::spoolFile(const std::string& printerName, const std::string& path,
                                       DocumentFormat format, const std::atomic<bool>*) {
    return spoolWithProgress(target_, printerName, path, format, parent_);
}

}  // namespace quarnell
