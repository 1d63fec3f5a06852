#include "print/qt/QtPrinter.h"

#include "ui/qt/Cp437.h"

#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <set>
#include <vector>

namespace quarnell {

namespace {

std::string toStd(const QString& text) {
    return text.toStdString();
}

// The ids of this user's jobs on queue that are still waiting or printing.
std::set<int> activeOwnJobs(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 1, CUPS_WHICHJOBS_ACTIVE);
    std::set<int> ids;
    for (int i = 0; i < count; ++i) ids.insert(jobs[i].id);
    cupsFreeJobs(count, jobs);
    return ids;
}

}  // namespace

QtPrinter::QtPrinter() : printer_(QPrinter::HighResolution) {
    // The list is taken once: indexes stay valid for the whole run.
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names_.push_back(toStd(name));
    // Qt picks the first printer when there is no default: that counts as
    // no choice of ours (index -1), which is what the spooler gets too.
    appliedName_ = printer_.printerName();
    setFont(FontSpec{});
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
    if (painter_ && painter_->isActive()) painter_->end();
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
    printer_.setPrinterName(name);
    printer_.setPageOrientation(kept);
    appliedName_ = printer_.printerName();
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

int QtPrinter::pageHeight() const {
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
}

void QtPrinter::beginDoc() {
    // A document left open by a job that failed midway is ended first.
    if (painter_ && painter_->isActive()) painter_->end();
    if (!pdf_) {
        const QString name = QString::fromStdString(currentPrinterName());
        if (name.isEmpty())
            throw PrinterError(names_.empty() ? "no printer is installed"
                                              : "no printer is chosen and there is no default printer");
        if (name != printer_.printerName()) selectPrinter(name);
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
        painter_.reset();
        throw PrinterError(pdf_ ? "cannot write the PDF file \"" + toStd(pdfPath_) + "\""
                                : "the printer cannot begin a document");
    }
    painter_->setFont(font_);
}

void QtPrinter::newPage() {
    if (!painter_ || !painter_->isActive()) throw PrinterError("no print job is open");
    if (!printer_.newPage()) throw PrinterError("the printer refused a new page");
}

void QtPrinter::endDoc() {
    if (!painter_) return;
    // For a real printer, Qt hands the finished document to CUPS inside end()
    // and drops the answer: end() returns true and printerState() is Idle
    // whether or not the server took the job. The answer stays behind as this
    // thread's libcups status, which the hand-over always sets.
    const bool toCups = printsThroughCups();
    const bool ended = painter_->end();
    painter_.reset();
    if (!ended) throw PrinterError("the printer could not finish the job");
    if (toCups && cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST) {
        const char* reason = cupsLastErrorString();
        throw PrinterError(std::string("the print server did not take the job: ") +
                           (reason != nullptr && *reason != '\0' ? reason : "no reason given"));
    }
}

void QtPrinter::abortDoc() {
    if (!painter_) return;
    if (!printsThroughCups()) {
        painter_->end();
        painter_.reset();
        return;
    }
    // The job the hand-over makes is the one of ours that was not there before.
    const std::string queue = cupsQueue();
    const std::set<int> before = activeOwnJobs(queue);
    painter_->end();
    painter_.reset();
    std::vector<int> made;
    for (int id : activeOwnJobs(queue))
        if (before.count(id) == 0) made.push_back(id);
    // Another job of ours may have come in meanwhile: cancel only when it is plain which one is this.
    if (made.size() == 1) cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), made.front(), 0);
}

bool QtPrinter::printsThroughCups() const {
    return !pdf_ && printer_.outputFormat() == QPrinter::NativeFormat && printer_.outputFileName().isEmpty();
}

std::string QtPrinter::cupsQueue() const {
    // Qt names a printer instance "queue/instance"; the queue is the first part.
    const QString name = printer_.printerName();
    return toStd(name.section(QLatin1Char('/'), 0, 0));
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
