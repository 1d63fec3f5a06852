/*
 * Delays the dialog until the first label and turns its canceled() signal into a flag that the job
 * polls; a click gets through only while events are processed.
 */
#include "print/qt/JobProgress.h"

#include "print/qt/JobProgressDialog.h"

#include <QCoreApplication>

namespace quarnell {

JobProgress::JobProgress(QWidget* parent) : parent_(parent) {}

JobProgress::~JobProgress() {
    if (dialog_) dialog_->hide();
}

void JobProgress::show(const QString& objectName, const QString& label) {
    if (cancelled()) return;
    if (!dialog_) {
        dialog_ = std::make_unique<JobProgressDialog>(label, objectName, parent_);
        // Escape and the close box can emit canceled() again after the button is greyed; the
        // repeat sets the same state.
        QObject::connect(dialog_.get(), &QProgressDialog::canceled, dialog_.get(), [this] {
            cancel_ = true;
            dialog_->setLabelText(QStringLiteral("Cancelling the job ..."));
            dialog_->disableCancel();
        });
        dialog_->show();
    } else {
        dialog_->setLabelText(label);
    }
}

void JobProgress::pumpEvents() {
    if (dialog_) QCoreApplication::processEvents();
}

}  // namespace quarnell
