#pragma once
// The modal progress dialog that stands over the window while a print job
// runs: an application-modal QProgressDialog titled "Quarnell" with a
// "Cancel" button and a busy indicator, shown at once.
//
// It never closes on its own: Cancel, Escape and the close box only emit
// canceled(); whoever runs the job hides it once the job has ended.
#include <QProgressDialog>

class QCloseEvent;

namespace quarnell {

class JobProgressDialog : public QProgressDialog {
public:
    JobProgressDialog(const QString& label, const QString& objectName, QWidget* parent);

    void reject() override;
    // Greys out the Cancel button: the job can no longer be stopped.
    void disableCancel();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace quarnell
