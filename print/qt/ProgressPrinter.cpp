#include "print/qt/ProgressPrinter.h"

#include "print/qt/JobProgressDialog.h"
#include "print/PrintFailure.h"

#include <QCoreApplication>

namespace quarnell {

ProgressPrinter::ProgressPrinter(Printer& target, const std::string& printerName, QWidget* parent)
    : target_(target), parent_(parent), printerName_(printerName) {}

ProgressPrinter::~ProgressPrinter() = default;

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
    cancelled_ = false;
    dialog_ = std::make_unique<JobProgressDialog>(QString(), QStringLiteral("PrintProgress"), parent_);
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, dialog_.get(), [this] {
        cancelled_ = true;
        dialog_->setLabelText(QStringLiteral("Cancelling the job ..."));
        dialog_->disableCancel();
    });
    showSheet();
    dialog_->show();
    pumpEvents();
}

void ProgressPrinter::newPage() {
    pumpEvents();
    if (cancelled_) throw PrintCancelled(cancelledText(printerName_));
    target_.newPage();
    ++sheets_;
    showSheet();
    pumpEvents();
}

void ProgressPrinter::endDoc() {
    if (dialog_ && !cancelled_) {
        pumpEvents();  // a Cancel pressed on the last sheet still counts
        if (!cancelled_) {
            dialog_->setLabelText(QString::fromStdString("Sending the job to " + label_ + " ..."));
            dialog_->disableCancel();
            pumpEvents();
        }
    }
    const bool cancelled = cancelled_;
    finish(cancelled);
    // After a cancelled sheet this goes to printDocument's clean-up, which
    // keeps the first error; after the last sheet it is the job's outcome.
    if (cancelled) throw PrintCancelled(cancelledText(printerName_));
}

void ProgressPrinter::abortDoc() {
    cancelled_ = true;
    finish(true);
}

void ProgressPrinter::finish(bool cancelled) {
    try {
        if (cancelled)
            target_.abortDoc();
        else
            target_.endDoc();
    } catch (...) {
        dialog_.reset();
        throw;
    }
    dialog_.reset();
}

void ProgressPrinter::showSheet() {
    if (!dialog_ || cancelled_) return;
    dialog_->setLabelText(
        QString::fromStdString("Printing on " + label_ + " ...\nSheet " + std::to_string(sheets_)));
}

void ProgressPrinter::pumpEvents() {
    if (dialog_) QCoreApplication::processEvents();
}

}  // namespace quarnell
