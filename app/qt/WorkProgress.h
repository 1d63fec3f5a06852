#pragma once
// Telling the user what a long start or close is doing, with counts. The main
// window hands its texts to a hook (the splash while the window is built, a
// progress dialog at close); a ReportProgress from reportProgress() passes a
// count on at most every 100 ms, so a day of a million reports pays nothing
// for it, and work of a moment shows nothing.
#include "data/Split.h"

#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <functional>

namespace quarnell {

// Shows a text of work in progress; an empty text: the work has ended.
using ProgressHook = std::function<void(const QString& text)>;

// A ReportProgress that hands hook the text with %1 (reports done) and %2 (all
// reports, when known) filled in: nothing while the work takes less than
// quietMs (a quarter of a second), then at most every 100 ms. Empty without a hook.
ReportProgress reportProgress(const ProgressHook& hook, const QString& text, qint64 quietMs = 250);

// A hook that shows the texts in a progress dialog over parent (no cancel,
// input waits) and hides it at the empty text. The dialog, made at the first
// text, belongs to parent.
class ProgressDialogHook {
public:
    explicit ProgressDialogHook(QWidget* parent) : parent_(parent) {}
    void operator()(const QString& text);
    QProgressDialog* dialog() const { return dialog_; }  // none before the first text

private:
    QPointer<QWidget> parent_;
    QPointer<QProgressDialog> dialog_;
};

}  // namespace quarnell
