#include "print/qt/QtPrinter.h"

#include "io/DraftFile.h"
#include "io/FileError.h"
#include "io/ProgramFiles.h"
#include "print/cups/PrintServer.h"
#include "print/qt/SinkDevice.h"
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

#include <vector>

namespace quarnell {

namespace {

std::string toStd(const QString& text) {
    return text.toStdString();
}

// The temporary folder without its last "/", as the messages name it.
std::string folderName(const std::string& folder) {
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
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
    dropDelivery();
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
    dropDelivery();
    if (!pdf_) {
        const QString name = QString::fromStdString(currentPrinterName());
        if (name.isEmpty()) {
            if (!names_.empty()) throw PrinterError("no printer is chosen and there is no default printer");
            // No printer at all: a print server that is down says so.
            const std::string down = printServerUnreachable();
            throw PrinterError(down.empty() ? "no printer is installed" : down);
        }
        if (name != printer_.printerName()) selectPrinter(name);
        openDraft();
    }
    // A QPdfWriter, not a second QPrinter: making a QPrinter asks the print
    // server for its printers, and a hung server would block the window.
    // The printer's page, printable area and resolution, so that the sizes
    // read before the document hold on it.
    document_ = pdf_ ? std::make_unique<QPdfWriter>(pdfPath_) : std::make_unique<QPdfWriter>(device_.get());
    document_->setResolution(printer_.resolution());
    document_->setPageLayout(printer_.pageLayout());
    document_->setTitle(QStringLiteral("Quarnell"));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(document_.get())) {
        const std::string failure = documentFailure();
        dropDocument();
        throw PrinterError(failure);
    }
    painter_->setFont(font_);
}

// A new file of ours for the document, locked while this printer object
// holds it, so that a start never takes it for a killed run's leftover.
void QtPrinter::openDraft() {
    const std::string folder = draftFolder();
    try {
        draft_ = DraftFile::create(folder, CanvasDraftPrefix, CanvasDraftSuffix);
    } catch (const FileError& e) {
        throw PrinterError("cannot create a print file in the temporary folder \"" + folderName(folder) +
                           "\": " + e.reason());
    }
    draftSink_ = draft_->takeSink();
    device_ = std::make_unique<SinkDevice>([this](std::string_view bytes) { draftSink_->write(bytes); });
}

std::string QtPrinter::documentFailure() const {
    if (pdf_) return "cannot write the PDF file \"" + toStd(pdfPath_) + "\"";
    const std::string reason = !device_->failure().empty()
                                   ? device_->errorString().toLocal8Bit().toStdString()
                                   : std::string("the PDF writer stopped");
    return "cannot write the print file \"" + draft_->path() + "\" in the temporary folder \"" +
           folderName(draftFolder()) + "\": " + reason;
}

void QtPrinter::newPage() {
    if (!painter_ || !painter_->isActive()) throw PrinterError("no print job is open");
    const bool added = document_->newPage();
    if (!added || (device_ && !device_->failure().empty())) {
        const std::string failure =
            device_ ? documentFailure() : std::string("the printer refused a new page");
        dropDocument();
        throw PrinterError(failure);
    }
}

void QtPrinter::endDoc() {
    if (!painter_) return;
    bool ended = painter_->end();
    painter_.reset();
    document_.reset();
    if (!pdf_) {
        ended = ended && device_->failure().empty();
        try {
            if (ended) draftSink_->close();
        } catch (const FileError& e) {
            device_->fail(e.what(), e.reason());
            ended = false;
        }
    }
    if (!ended) {
        const std::string failure = documentFailure();
        dropDocument();
        throw PrinterError(failure);
    }
    if (!pdf_) {
        delivery_ = QString::fromStdString(draft_->path());
        delivered_ = std::move(draft_);
        draftSink_.reset();
        device_.reset();
    }
}

void QtPrinter::abortDoc() {
    dropDocument();
}

void QtPrinter::dropDocument() {
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    document_.reset();
    device_.reset();
    draftSink_.reset();
    if (draft_) QFile::remove(QString::fromStdString(draft_->path()));
    draft_.reset();
}

void QtPrinter::dropDelivery() {
    if (!delivery_.isEmpty()) QFile::remove(delivery_);
    delivery_.clear();
    delivered_.reset();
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
