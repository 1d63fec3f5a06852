/*
 * Draws each print document into a PDF through a QPainter on a QPdfWriter, and keeps the
 * destination, paper and orientation that the page is laid out from. For a real printer the bytes
 * pass from the writer to device_, then draftSink_, then the draft file; with a PDF path the
 * writer opens that path itself. beginDoc sets up this chain, newPage and textOut work on it, and
 * endDoc or abortDoc takes it down. A successful endDoc moves the draft to delivered_, where it
 * stays until the next beginDoc or the destructor. learnedMutex_ guards what learnPage records,
 * since that may run on a worker thread.
 */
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
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace quarnell {

namespace {

std::string toStd(const QString& text) {
    return text.toStdString();
}

// The temporary folder without its last "/", as the messages name it.
std::string folderName(const std::string& folder) {
    // A lone "/" is kept so that the root folder still has a name: "/tmp/" becomes "/tmp", "/"
    // stays "/".
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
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
    // QPageSize describes the upright sheet, so the layout is made in portrait and turned
    // afterwards: 612 by 792 points becomes 792 by 612 in landscape.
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
    dropDelivery();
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

// A problem is told only while no list is known and no question is running, so an old failure does
// not show during a new attempt.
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
    // Before the list is known names is empty, so any index ends as -1. With three names, 2 is
    // kept and 3 becomes -1.
    index_ = index >= 0 && static_cast<std::size_t>(index) < names.size() ? index : -1;
    otherChosen_.clear();
}

std::string QtPrinter::currentPrinterName() const {
    // Safe to index: setPrinterIndex accepts only positions inside the list, and names_ does not
    // change once it is filled.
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
    // Asked before the lock is taken, so a slow server does not hold up pageLayout on another
    // thread.
    const DestinationPaper paper = directory_.askPaper(printerName);
    if (!paper.answered()) {
        result.status = paper.failure;
        result.reason = paper.problem;
        return result;
    }
    // Only the name is recorded here; pageLayout looks the paper up in directory_ under it.
    const std::lock_guard<std::mutex> lock(learnedMutex_);
    learnedFor_ = printerName;
    learned_ = true;
    return result;
}

std::string QtPrinter::learnedFor() const {
    const std::lock_guard<std::mutex> lock(learnedMutex_);
    // An empty name stands for the default destination, so it cannot also mean that nothing was
    // learned yet.
    return learned_ ? learnedFor_ : std::string("\n");  // "\n" names no destination
}

QPageLayout QtPrinter::pageLayout() const {
    DestinationPaper paper;
    // The page follows the last destination learnPage got an answer for, turned to the orientation
    // held in layout_. With a PDF path, with paper accepted in the set-up dialog, or when the
    // paper is not known, layout_ itself counts.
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
    // On the letter layout in portrait the width is 612 - 36 = 576 points, and 576 / 72 * 1200 =
    // 9600 pixels.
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
        // A printer the list lacks is kept by name. If it is already the current one nothing
        // changes, so a followed default stays followed.
        setPrinterIndex(static_cast<int>(found - names.begin()));
    } else if (chosen != currentPrinterName()) {
        index_ = -1;
        otherChosen_ = chosen;
    }
}

void QtPrinter::beginDoc() {
    dropDocument();  // a document left open by a job that failed midway
    // Removes the previous finished file, so whoever sends deliveryFile() must be done with it
    // before the next document begins.
    dropDelivery();
    if (!pdf_) {
        openDraft();
    }
    // A QPdfWriter, not a QPrinter: making a QPrinter asks the print server
    // for its printers, and a hung server would block the window. The page,
    // printable area and resolution are the printer's, so that the sizes
    // read before the document hold on it.
    document_ = pdf_ ? std::make_unique<QPdfWriter>(pdfPath_) : std::make_unique<QPdfWriter>(device_.get());
    document_->setResolution(Resolution);
    document_->setPageLayout(pageLayout());
    document_->setTitle(QStringLiteral("Quarnell"));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(document_.get())) {
        // The text is built before dropDocument, which resets the device_ and draft_ that
        // documentFailure reads. newPage and endDoc keep the same order.
        const std::string failure = documentFailure();
        dropDocument();
        throw PrinterError(failure);
    }
    // A new painter does not know a font chosen before the document, so it is handed over here.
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
    // The device writes through draftSink_, so the sink has to stay until the writer and the
    // device are gone.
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
    // The writer's answer alone is not enough: an error met while writing to the draft is held by
    // the device. With a PDF path there is no device and only the answer counts.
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
    // The writer goes before the device's failure is read, so that whatever it still writes is
    // counted.
    document_.reset();
    if (!pdf_) {
        ended = ended && device_->failure().empty();
        try {
            if (ended) draftSink_->close();
        } catch (const FileError& e) {
            // documentFailure takes its reason from the device, so an error on closing is recorded
            // there first.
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
        // The move leaves draft_ empty, so a later dropDocument does not remove the finished file.
        delivered_ = std::move(draft_);
        draftSink_.reset();
        device_.reset();
    }
}

void QtPrinter::abortDoc() {
    dropDocument();
}

void QtPrinter::dropDocument() {
    // Taken down from the user to the used: the painter draws on the writer, the writer writes to
    // the device, and the device calls the sink.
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
    // drawText places the baseline, while y is the top of the text, so the ascent is added: y 1000
    // with an ascent of 150 draws at 1150.
    painter_->drawText(QPoint(x, y + painter_->fontMetrics().ascent()), fromCp437(text));
}

}  // namespace quarnell
