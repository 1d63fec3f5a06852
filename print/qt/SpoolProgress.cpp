#include "print/qt/SpoolProgress.h"

#include "print/qt/PrintFailure.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <memory>

namespace quarnell {

namespace {

// A progress dialog that never closes on its own: Cancel, Escape and the
// close box only ask the job to stop; the caller closes it when the job ended.
class SpoolDialog : public QProgressDialog {
public:
    SpoolDialog(const QString& label, QWidget* parent)
        : QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, parent) {
        setObjectName(QStringLiteral("SpoolProgress"));
        setWindowTitle(QStringLiteral("Quarnell"));
        setWindowModality(Qt::ApplicationModal);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        // The base class hides itself on canceled(); this one waits for the job.
        disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
    }

    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        emit canceled();
    }
};

}  // namespace

SpoolResult spoolWithProgress(RawSpooler& spooler, const std::string& printerName,
                              const std::string& path, QWidget* parent) {
    std::atomic<bool> cancel{false};
    SpoolResult result;
    SpoolDialog dialog(QStringLiteral("Sending the job to %1 ...")
                           .arg(QString::fromStdString(printerLabel(printerName))),
                       parent);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancel = true;
        dialog.setLabelText(QStringLiteral("Cancelling the job ..."));
        if (auto* button = dialog.findChild<QPushButton*>()) button->setEnabled(false);
    });

    std::unique_ptr<QThread> worker(QThread::create(
        [&] { result = spooler.spoolRawFile(printerName, path, &cancel); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    dialog.show();
    if (!worker->isFinished()) loop.exec();
    worker->wait();
    dialog.hide();
    return result;
}

}  // namespace quarnell
