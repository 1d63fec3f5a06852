#include "print/qt/QtPrinter.h"

#include "ui/qt/Cp437.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <vector>

namespace quarnell {

namespace {

std::string toStd(const QString& text) {
    return text.toStdString();
}

// A new, empty file of ours for one document: created exclusively, so no
// file planted under the name is written through.
QString newDocumentFile() {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/quarnell-XXXXXX.pdf"));
    file.setAutoRemove(false);
    if (!file.open()) return {};
    return file.fileName();
}

}  // namespace

QtPrinter::QtPrinter() : printer_(QPrinter::HighResolution) {
    // The list is taken once: indexes stay valid for the whole run.
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names_.push_back(toStd(name));
    // Qt picks the first printer when there is no default: that counts as
    // no choice of ours (index -1), which is what the spooler gets too.
    appliedName_ = printer_.printerName();
    if (!appliedName_.isEmpty()) selectPrinter(appliedName_);  // on its own default paper
    // Called as our own: no override of a derived printer runs on an object
    // that is still being built.
    QtPrinter::setFont(FontSpec{});
}

QtPrinter::QtPrinter(const QString& pdfPath) : QtPrinter() {
    pdf_ = true;
    pdfPath_ = pdfPath;
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(pdfPath);
    // Letter paper with a quarter inch all round: a printable area of 8 by
    // 10.5 inches, as on a common laser printer.
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(18, 18, 18, 18), QPageLayout::Point));
}

QtPrinter::~QtPrinter() {
    dropDocument();
    if (!delivery_.isEmpty()) QFile::remove(delivery_);
}

std::vector<std::string> QtPrinter::printerNames() const {
    return names_;
}

int QtPrinter::printerIndex() const {
    if (pdf_) return index_;
    // The printer set-up dialog may have chosen another printer meanwhile.
    const QString chosen = printer_.printerName();
    if (chosen == appliedName_) return index_;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == toStd(chosen)) return static_cast<int>(i);
    return -1;
}

void QtPrinter::setPrinterIndex(int index) {
    index_ = index >= 0 && static_cast<std::size_t>(index) < names_.size() ? index : -1;
    if (pdf_) return;  // the PDF file stays the output; only the choice is kept
    const QString name = index_ >= 0 ? QString::fromStdString(names_[static_cast<std::size_t>(index_)])
                                     : QPrinterInfo::defaultPrinterName();
    // An empty name would switch the printer to PDF output: keep the old one,
    // which no longer counts as chosen.
    if (name.isEmpty())
        appliedName_ = printer_.printerName();
    else
        selectPrinter(name);
}

std::string QtPrinter::currentPrinterName() const {
    if (const int index = printerIndex(); index >= 0) return names_[static_cast<std::size_t>(index)];
    if (!pdf_ && printer_.printerName() != appliedName_ && !printer_.printerName().isEmpty())
        return toStd(printer_.printerName());
    return toStd(QPrinterInfo::defaultPrinterName());
}

void QtPrinter::selectPrinter(const QString& name) {
    const QPageLayout::Orientation kept = printer_.pageLayout().orientation();
    const QPageSize chosen = printer_.pageLayout().pageSize();
    printer_.setPrinterName(name);
    // The destination's own default paper (a fresh QPrinter says A4 whatever
    // the queue says), unless the user chose one in the set-up dialog.
    const QPageSize paper = paperChosen_ ? chosen : QPrinterInfo(printer_).defaultPageSize();
    if (paper.isValid()) printer_.setPageSize(paper);
    printer_.setPageOrientation(kept);
    appliedName_ = printer_.printerName();
}

void QtPrinter::paperChosen() {
    paperChosen_ = true;
}

Orientation QtPrinter::orientation() const {
    return printer_.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                         : Orientation::Portrait;
}

void QtPrinter::setOrientation(Orientation orientation) {
    printer_.setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
}

int QtPrinter::pageWidth() const {
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).width();
}

int QtPrinter::resolution() const {
    return printer_.resolution();
}

int QtPrinter::pageHeight() const {
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
}

void QtPrinter::beginDoc() {
    dropDocument();  // a document left open by a job that failed midway
    if (!delivery_.isEmpty()) QFile::remove(delivery_);
    delivery_.clear();
    if (!pdf_) {
        const QString name = QString::fromStdString(currentPrinterName());
        if (name.isEmpty())
            throw PrinterError(names_.empty() ? "no printer is installed"
                                              : "no printer is chosen and there is no default printer");
        if (name != printer_.printerName()) selectPrinter(name);
        documentPath_ = newDocumentFile();
        if (documentPath_.isEmpty())
            throw PrinterError("cannot create a document file in \"" + toStd(QDir::tempPath()) + "\"");
    }
    // A QPdfWriter, not a second QPrinter: making a QPrinter asks the print
    // server for its printers, and a hung server would block the window.
    // The printer's page, printable area and resolution, so that the sizes
    // read before the document hold on it.
    const QString file = pdf_ ? pdfPath_ : documentPath_;
    document_ = std::make_unique<QPdfWriter>(file);
    document_->setResolution(printer_.resolution());
    document_->setPageLayout(printer_.pageLayout());
    document_->setTitle(QStringLiteral("Quarnell"));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(document_.get())) {
        dropDocument();
        throw PrinterError("cannot write the PDF file \"" + toStd(file) + "\"");
    }
    painter_->setFont(font_);
}

void QtPrinter::newPage() {
    if (!painter_ || !painter_->isActive()) throw PrinterError("no print job is open");
    if (!document_->newPage()) throw PrinterError("the printer refused a new page");
}

void QtPrinter::endDoc() {
    if (!painter_) return;
    const bool ended = painter_->end();
    painter_.reset();
    document_.reset();
    const QString file = pdf_ ? pdfPath_ : documentPath_;
    if (!ended) {
        if (!pdf_) QFile::remove(documentPath_);
        documentPath_.clear();
        throw PrinterError("cannot write the PDF file \"" + toStd(file) + "\"");
    }
    if (!pdf_) delivery_ = documentPath_;
    documentPath_.clear();
}

void QtPrinter::abortDoc() {
    dropDocument();
}

void QtPrinter::dropDocument() {
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    document_.reset();
    if (!documentPath_.isEmpty()) QFile::remove(documentPath_);
    documentPath_.clear();
}

std::string QtPrinter::deliveryFile() const {
    return toStd(delivery_);
}

void QtPrinter::setFont(const FontSpec& font) {
    font_ = QFont(QString::fromStdString(font.name));
    font_.setPointSize(font.sizePoints);
    font_.setBold(font.bold);
    // Where the font is missing, fontconfig substitutes a fixed-pitch one.
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    if (painter_ && painter_->isActive()) painter_->setFont(font_);
}

void QtPrinter::textOut(int x, int y, const std::string& text) {
    if (!painter_ || !painter_->isActive()) return;
    painter_->drawText(QPoint(x, y + painter_->fontMetrics().ascent()), fromCp437(text));
}

}  // namespace quarnell
