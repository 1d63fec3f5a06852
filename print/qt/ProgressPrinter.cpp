#include "print/qt/ProgressPrinter.h"

#include "print/qt/JobProgress.h"
#include "print/PrintFailure.h"

namespace quarnell {

ProgressPrinter::ProgressPrinter(Printer& target, const std::string& printerName, JobProgress& progress)
    : target_(target), progress_(progress), printerName_(printerName) {}

Orientation ProgressPrinter::orientation() const {
    return target_.orientation();
}
void ProgressPrinter::setOrientation(Orientation orientation) {
    target_.setOrientation(orientation);
}
int ProgressPrinter::pageWidth() const {
    return target_.pageWidth();
}
int ProgressPrinter::pageHeight() const {
    return target_.pageHeight();
}
int ProgressPrinter::resolution() const {
    return target_.resolution();
}

void ProgressPrinter::setFont(const FontSpec& font) {
    target_.setFont(font);
}
void ProgressPrinter::textOut(int x, int y, const std::string& text) {
    target_.textOut(x, y, text);
}
std::string ProgressPrinter::deliveryFile() const {
    return target_.deliveryFile();
}

void ProgressPrinter::beginDoc() {
    target_.beginDoc();
    label_ = printerLabel(printerName_);
    sheets_ = 1;
    aborted_ = false;
    showSheet();
    progress_.pumpEvents();
}

void ProgressPrinter::newPage() {
    progress_.pumpEvents();
    if (progress_.cancelled()) throw PrintCancelled(cancelledText(printerName_));
    target_.newPage();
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
        target_.endDoc();
    // After a cancelled sheet this goes to printDocument's clean-up, which
    // keeps the first error; after the last sheet it is the job's outcome.
    if (cancelled) throw PrintCancelled(cancelledText(printerName_));
}

void ProgressPrinter::abortDoc() {
    aborted_ = true;
    target_.abortDoc();
}

void ProgressPrinter::showSheet() {
    progress_.show(
        QStringLiteral("PrintProgress"),
        QString::fromStdString("Printing on " + label_ + " ...\nSheet " + std::to_string(sheets_)));
}

}  // namespace quarnell
