/*
 * Turns the frequent counts of long work into a few steps for a hook, and shows such steps in a
 * dialog. The callbacks built here drop calls that come too early or too close together;
 * ProgressDialogHook makes its dialog on the first step and reuses it.
 */
#include "ui/qt/WorkProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace quarnell {

namespace {
constexpr qint64 kEveryMs = 100;

qint64& quietTime() {
    static qint64 ms = 250;
    return ms;
}

int barValue(std::size_t count) {
    // Caps the count at what the bar's int can hold: 3000000000 becomes 2147483647.
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}
}  // namespace

void setProgressQuietMs(qint64 ms) {
    quietTime() = ms;
}

ReportProgress reportProgress(const ProgressHook& hook, const QString& text, qint64 quietMs) {
    if (!hook) return {};
    // Settled when the callback is made; a later setProgressQuietMs does not change it.
    if (quietMs < 0) quietMs = quietTime();
    struct Clock {
        QElapsedTimer sinceStart;
        qint64 lastShown = -1;
    };
    // Shared, because std::function copies its callable and all copies must keep to one pace.
    auto clock = std::make_shared<Clock>();
    clock->sinceStart.start();
    return [hook, text, clock, quietMs](std::size_t done, std::size_t total) {
        const qint64 now = clock->sinceStart.elapsed();
        // With a quiet time of 250, calls at 240, 260, 320 and 365 ms show only those at 260 and
        // 365. The final count can be dropped too. A lastShown of -1 means nothing has been shown
        // yet.
        if (now < quietMs || (clock->lastShown >= 0 && now - clock->lastShown < kEveryMs)) return;
        clock->lastShown = now;
        QString shown = text;
        shown.replace(QStringLiteral("%1"), QString::number(done));
        shown.replace(QStringLiteral("%2"), QString::number(total));
        hook(WorkStep{shown, done, total});
    };
}

ReportProgress joinProgress(const ProgressHook& hook) {
    return reportProgress(
        hook, QStringLiteral(
                  "Joining the reports back into Quarnell.TXT, then removing their files: step %1 of %2"));
}

DayLoadProgress dayLoadProgress(const ProgressHook& hook, const QString& splitText) {
    // From this many reports on, the load says that it builds the report list.
    constexpr std::size_t kManyReports = 2000;
    DayLoadProgress progress;
    progress.split = reportProgress(hook, splitText);
    progress.indexing = [hook](std::size_t reports) {
        if (hook && reports >= kManyReports)
            hook({QStringLiteral("Building the report list of %1 reports...").arg(reports)});
    };
    return progress;
}

ProgressDialogHook::ProgressDialogHook(QWidget* parent) : shared_(std::make_shared<Shared>()) {
    shared_->parent = parent;
}

QProgressDialog* ProgressDialogHook::dialog() const {
    return shared_->dialog;
}

// The bar is set directly, never through QProgressDialog::setValue: that one
// runs the event loop of a modal dialog and shows, resets or hides the dialog
// on its own timers.
void ProgressDialogHook::operator()(const WorkStep& step) const {
    Shared& s = *shared_;
    if (step.text.isEmpty()) {
        if (s.dialog) s.dialog->hide();
        return;
    }
    // The QPointer turns null if the dialog was deleted with its parent, so it is never used after
    // that.
    if (!s.dialog) {
        s.dialog = new QProgressDialog(s.parent);
        s.dialog->setWindowTitle(QStringLiteral("Quarnell"));
        s.dialog->setCancelButton(nullptr);
        s.dialog->setAutoClose(false);
        s.dialog->setAutoReset(false);
        s.dialog->setWindowModality(Qt::WindowModal);
        s.bar = new QProgressBar(s.dialog);
        s.dialog->setBar(s.bar);
    }
    if (step.total > 0) {
        s.bar->setRange(0, barValue(step.total));
        s.bar->setValue(barValue(std::min(step.done, step.total)));
    } else {
        s.bar->setRange(0, 0);  // how far it has come is not known: a busy bar
    }
    s.dialog->setLabelText(step.text);
    s.dialog->show();
    // The work holds up the event loop, so the dialog is painted here. User input stays queued,
    // and no click or key can start a command in the middle of the work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quarnell
