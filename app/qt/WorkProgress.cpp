/*
 * Turns a stream of counts into occasional texts and shows them in a dialog. The function from
 * reportProgress drops counts that come too early or too close together and hands the rest to its
 * hook, which may be a ProgressDialogHook.
 */
#include "app/qt/WorkProgress.h"

#include <QApplication>
#include <QElapsedTimer>

#include <memory>

namespace quarnell {

namespace {
constexpr qint64 kEveryMs = 100;
}  // namespace

ReportProgress reportProgress(const ProgressHook& hook, const QString& text, qint64 quietMs) {
    if (!hook) return {};
    struct Clock {
        QElapsedTimer sinceStart;
        qint64 lastShown = -1;
    };
    // Copies of the returned std::function share this clock, so the limit holds across all of
    // them.
    auto clock = std::make_shared<Clock>();
    clock->sinceStart.start();
    return [hook, text, clock, quietMs](std::size_t done, std::size_t total) {
        const qint64 now = clock->sinceStart.elapsed();
        // With quietMs 250, a count at 240 ms is dropped, one at 260 shown, one at 330 dropped and
        // one at 365 shown.
        if (now < quietMs || (clock->lastShown >= 0 && now - clock->lastShown < kEveryMs)) return;
        clock->lastShown = now;
        QString shown = text;
        shown.replace(QStringLiteral("%1"), QString::number(done));
        shown.replace(QStringLiteral("%2"), QString::number(total));
        hook(shown);
    };
}

void ProgressDialogHook::operator()(const QString& text) {
    if (text.isEmpty()) {
        if (dialog_) dialog_->hide();
        return;
    }
    // The QPointer turns null if the parent deletes the dialog; the next text then makes a new
    // one.
    if (!dialog_) {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(QStringLiteral("Quarnell"));
        dialog_->setCancelButton(nullptr);
        dialog_->setRange(0, 0);
        dialog_->setMinimumDuration(0);
        dialog_->setWindowModality(Qt::WindowModal);
    }
    dialog_->setLabelText(text);
    dialog_->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quarnell
