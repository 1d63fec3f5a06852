#include "print/qt/QtPrinter.h"

#include "ui/qt/Cp437.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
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

// Letter paper with a quarter inch all round: a printable area of 8 by 10.5
// inches, as on a common laser printer.
QPageLayout letterLayout() {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                       QPageLayout::Point);
}

// The page a destination told, in the given orientation.
QPageLayout layoutOf(const DestinationPaper& paper, QPageLayout::Orientation orientation) {
    const QPageSize size(QSizeF(paper.width, paper.height), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    QPageLayout layout(size, QPageLayout::Portrait,
                       QMarginsF(paper.left, paper.top, paper.right, paper.bottom), QPageLayout::Point);
    layout.setOrientation(orientation);
    return layout;
}

}  // namespace

QtPrinter::QtPrinter() : layout_(letterLayout()) {
    // Called as our own: no override of a derived printer runs on an object
    // that is still being built.
    QtPrinter::setFont(FontSpec{});
}

QtPrinter::QtPrinter(const QString& pdfPath) : QtPrinter() {
    pdf_ = true;
    pdfPath_ = pdfPath;
}

QtPrinter::~QtPrinter() {
    dropDocument();
    if (!delivery_.isEmpty()) QFile::remove(delivery_);
}

std::vector<std::string> QtPrinter::printerNames() const {
    directory_.askListOnce();  // the first look starts the question
    if (names_.empty()) {
        const PrinterDirectory::ListState state = directory_.list();
        if (state.known) names_ = state.list.names;  // taken once: indexes stay valid
    }
    return names_;
}

bool QtPrinter::printerListKnown() const {
    directory_.askListOnce();
    return directory_.list().known;
}

std::string QtPrinter::printerListProblem() const {
    const PrinterDirectory::ListState state = directory_.list();
    return state.known || state.asking ? std::string() : state.list.problem;
}

void QtPrinter::askPrinterList() {
    directory_.askList();
}

void QtPrinter::waitForPrinterList() {
    directory_.askListOnce();
    directory_.waitForList();
}

int QtPrinter::printerIndex() const {
    return index_;
}

void QtPrinter::setPrinterIndex(int index) {
    const std::vector<std::string> names = printerNames();
    index_ = index >= 0 && static_cast<std::size_t>(index) < names.size() ? index : -1;
    otherChosen_.clear();
}

std::string QtPrinter::currentPrinterName() const {
    if (index_ >= 0) return names_[static_cast<std::size_t>(index_)];
    if (!otherChosen_.empty()) return otherChosen_;
    directory_.askListOnce();
    const PrinterDirectory::ListState state = directory_.list();
    return state.known ? state.list.defaultName : std::string();
}

SpoolResult QtPrinter::learnPage(const std::string& printerName) {
    SpoolResult result;
    result.printer = printerName;
    if (pdf_) return result;
    const DestinationPaper paper = directory_.askPaper(printerName);
    if (!paper.answered()) {
        result.status = paper.failure;
        result.reason = paper.problem;
        return result;
    }
    const std::lock_guard<std::mutex> lock(learnedMutex_);
    learnedFor_ = printerName;
    learned_ = true;
    return result;
}

std::string QtPrinter::learnedFor() const {
    const std::lock_guard<std::mutex> lock(learnedMutex_);
    return learned_ ? learnedFor_ : std::string("\n");  // "\n" names no destination
}

QPageLayout QtPrinter::pageLayout() const {
    DestinationPaper paper;
    if (!pdf_ && !paperChosen_ && directory_.knownPaper(learnedFor(), paper))
        return layoutOf(paper, layout_.orientation());
    return layout_;
}

Orientation QtPrinter::orientation() const {
    return layout_.orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
}

void QtPrinter::setOrientation(Orientation orientation) {
    layout_.setOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
}

int QtPrinter::pageWidth() const {
    return pageLayout().paintRectPixels(Resolution).width();
}

int QtPrinter::pageHeight() const {
    return pageLayout().paintRectPixels(Resolution).height();
}

QPrinter& QtPrinter::qprinter() {
    if (!setup_) setup_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const std::string name = currentPrinterName();
    if (!name.empty()) setup_->setPrinterName(QString::fromStdString(name));
    setup_->setPageLayout(pageLayout());
    return *setup_;
}

void QtPrinter::setupAccepted() {
    if (!setup_) return;
    paperChosen_ = true;
    layout_ = setup_->pageLayout();
    const std::string chosen = toStd(setup_->printerName());
    const std::vector<std::string> names = printerNames();
    const auto found = std::find(names.begin(), names.end(), chosen);
    if (found != names.end()) {
        setPrinterIndex(static_cast<int>(found - names.begin()));
    } else if (chosen != currentPrinterName()) {
        index_ = -1;
        otherChosen_ = chosen;
    }
}

void QtPrinter::beginDoc() {
    dropDocument();  // a document left open by a job that failed midway
    if (!delivery_.isEmpty()) QFile::remove(delivery_);
    delivery_.clear();
    if (!pdf_) {
        documentPath_ = newDocumentFile();
        if (documentPath_.isEmpty())
            throw PrinterError("cannot create a document file in \"" + toStd(QDir::tempPath()) + "\"");
    }
    // A QPdfWriter, not a QPrinter: making a QPrinter asks the print server
    // for its printers, and a hung server would block the window. The page,
    // printable area and resolution are the printer's, so that the sizes
    // read before the document hold on it.
    const QString file = pdf_ ? pdfPath_ : documentPath_;
    document_ = std::make_unique<QPdfWriter>(file);
    document_->setResolution(Resolution);
    document_->setPageLayout(pageLayout());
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
