/*
 * Turns a print job's calls into the sides of a PDF. An open document is marked by pdf_, and side_
 * draws on the painter that pdf_ hands out, so side_ is always dropped first. beginDoc and newPage
 * both start a side, textOut draws on it, and endDoc or abortDoc closes the job.
 */
#include "preview/qt/PdfPrinter.h"

#include "io/FileError.h"

#include <QFile>

namespace quarnell {

PdfPrinter::PdfPrinter(const QString& pdfPath, const PreviewPaper& paper)
    : path_(pdfPath), layout_(paper.layout), page_(canvasPage(paper)), orientation_(paper.orientation) {}

PdfPrinter::~PdfPrinter() {
    side_.reset();  // before the file it draws on
}

int PdfPrinter::pageWidth() const {
    return orientation_ == Orientation::Portrait ? page_.width : page_.height;
}

int PdfPrinter::pageHeight() const {
    return orientation_ == Orientation::Portrait ? page_.height : page_.width;
}

// Drops both objects before throwing, so after a failure beginDoc can be called again.
void PdfPrinter::fail(const QString& message) {
    side_.reset();
    pdf_.reset();
    throw FileError(QFile::encodeName(path_).toStdString(), message.toLocal8Bit().toStdString());
}

void PdfPrinter::beginSide() {
    side_.reset();
    // The orientation is read here, so a change made during a side shapes the paper from the next
    // side on, though pageWidth and pageHeight swap at once.
    QPainter* painter = pdf_->nextSide(canvasPaperSize(layout_, orientation_));
    if (painter == nullptr) fail(pdf_->finish());
    side_ = std::make_unique<CanvasSidePainter>(*painter, layout_, orientation_, page_.dotsPerInch);
}

void PdfPrinter::beginDoc() {
    if (pdf_) throw PrinterError("A print job is already open.");
    pdf_ = std::make_unique<PdfSides>(path_);
    beginSide();
}

void PdfPrinter::newPage() {
    if (!pdf_) throw PrinterError("No print job is open.");
    beginSide();
}

void PdfPrinter::endDoc() {
    if (!pdf_) throw PrinterError("No print job is open.");
    side_.reset();
    // An empty text means success; only then is written_ set.
    const QString failure = pdf_->finish();
    if (!failure.isEmpty()) fail(failure);
    pdf_.reset();
    written_ = true;
}

void PdfPrinter::abortDoc() {
    side_.reset();
    pdf_.reset();  // the part file goes, the name keeps what it had
}

void PdfPrinter::textOut(int x, int y, const std::string& text) {
    if (!side_) throw PrinterError("No print job is open.");
    side_->text(x, y, text, font_);
}

}  // namespace quarnell
