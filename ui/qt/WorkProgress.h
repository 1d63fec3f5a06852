#pragma once
// Telling the user what a long piece of work is doing, with counts: the start,
// the close, the re-cut after Options OK and an archive load. The work hands
// its steps to a hook (the splash while the main window is built, a progress
// dialog over the window afterwards); a ReportProgress from reportProgress()
// passes a count on at most every 100 ms, so a day of a million reports pays
// nothing for it, and work of a moment shows nothing.
#include "data/Split.h"
#include "state/DayLoad.h"

#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

class QProgressBar;
class QProgressDialog;
class QWidget;

namespace quarnell {

// One step of a piece of work: what it does and, when known, how far it has
// come (total 0: not known). An empty text: the work has ended.
struct WorkStep {
    QString text;
    std::size_t done = 0;
    std::size_t total = 0;
};

// Shows a step of work in progress.
using ProgressHook = std::function<void(const WorkStep& step)>;

// A ReportProgress that hands hook the text with %1 (steps done) and %2 (all
// steps, when known) filled in, with the counts: nothing while the work takes
// less than quietMs (below 0: the quiet time, a quarter of a second), then at
// most every 100 ms. Empty without a hook.
ReportProgress reportProgress(const ProgressHook& hook, const QString& text, qint64 quietMs = -1);

// Sets the quiet time of every reportProgress that names none (tests: 0, so
// that work of any length shows its first step).
void setProgressQuietMs(qint64 ms);

// The join's progress (the close, an archive load): its steps of writing
// back and removing.
ReportProgress joinProgress(const ProgressHook& hook);

// A day load's progress (the start, an archive load): the split's reports with
// splitText (%1 the reports so far), then the index build of a day of many
// reports.
DayLoadProgress dayLoadProgress(const ProgressHook& hook, const QString& splitText);

// Tells hook that the work has ended when it goes out of scope, however the
// work ends: no progress outlives its work.
class WorkShown {
public:
    explicit WorkShown(const ProgressHook& hook) : hook_(hook) {}
    ~WorkShown() {
        if (hook_) hook_(WorkStep{});
    }
    WorkShown(const WorkShown&) = delete;
    WorkShown& operator=(const WorkShown&) = delete;

private:
    const ProgressHook& hook_;
};

// A hook that shows the steps in a progress dialog over parent (no cancel,
// input waits): the text, and a bar of the counts when they are known (a busy
// bar otherwise). The empty text hides it. Copies share the one dialog, made
// at the first step; it belongs to parent.
class ProgressDialogHook {
public:
    explicit ProgressDialogHook(QWidget* parent);
    void operator()(const WorkStep& step) const;
    QProgressDialog* dialog() const;  // none before the first step

private:
    struct Shared {
        QPointer<QWidget> parent;
        QPointer<QProgressDialog> dialog;
        QPointer<QProgressBar> bar;
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace quarnell
