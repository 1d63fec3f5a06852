#include "print/qt/JobProgressDialog.h"

#include <QCloseEvent>
#include <QPushButton>

namespace quarnell {

JobProgressDialog::JobProgressDialog(const QString& label, const QString& objectName, QWidget* parent)
    : QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, parent) {
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Quarnell"));
    setWindowModality(Qt::ApplicationModal);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    // The base class hides itself on canceled(); this one waits for the job.
    // Its connection is made by name, so only a disconnect by name undoes it
    // (one with member pointers finds nothing to remove).
    disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
}

void JobProgressDialog::reject() {
    emit canceled();
}

void JobProgressDialog::disableCancel() {
    if (auto* button = findChild<QPushButton*>()) button->setEnabled(false);
}

void JobProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit canceled();
}

}  // namespace quarnell
