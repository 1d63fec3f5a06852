#include "print/qt/ProgressPrinter.h"

#include "print/qt/JobProgress.h"
#include "print/qt/OffThread.h"
#include "print/PrintFailure.h"

namespace quarnell {

ProgressPrinter::ProgressPrinter(Printer& target, const std::string& printerName, JobProgress& progress)
    : ForwardingPrinter(target), progress_(progress), printerName_(printerName) {}

void ProgressPrinter::beginDoc() {
    target().beginDoc();
    label_ = printerLabel(printerName_);
    sheets_ = 1;
    showSheet();
    progress_.pumpEvents();
}

void ProgressPrinter::newPage() {
    progress_.pumpEvents();
    if (progress_.cancelled()) throw PrintCancelled(cancelledText(printerName_));
    target().newPage();
    ++sheets_;
    showSheet();
    progress_.pumpEvents();
}

void ProgressPrinter::endDoc() {
    progress_.pumpEvents();  // a Cancel pressed on the last sheet still counts
    const bool cancelled = progress_.cancelled();
    if (cancelled)
        abortDoc();
    else
        target().endDoc();
    // After a cancelled sheet this goes to printDocument's clean-up, which
    // keeps the first error; after the last sheet it is the job's outcome.
    if (cancelled) throw PrintCancelled(cancelledText(printerName_));
}

void ProgressPrinter::abortDoc() {
    target().abortDoc();
}

SpoolResult ProgressPrinter::learnPage(const std::string& printerName) {
    progress_.show(
        QStringLiteral("PrintProgress"),
        QString::fromStdString("Asking the print server about " + printerLabel(printerName) + " ..."));
    SpoolResult page;
    runOffThread([&] { page = target().learnPage(printerName); });
    if (progress_.cancelled()) throw PrintCancelled(cancelledText(printerName));
    return page;
}

void ProgressPrinter::showSheet() {
    progress_.show(
        QStringLiteral("PrintProgress"),
        QString::fromStdString("Printing on " + label_ + " ...\nSheet " + std::to_string(sheets_)));
}

}  // namespace quarnell
