/*
 * Shows a job one side at a time in a modal dialog with paging, zoom, printing and saving as PDF.
 * The state is a side index, a zoom and a fit flag; showSide(), setFitToPage() and zoomBy() change
 * it and end in refresh(), which brings title, number box, Fit button, sheet and status line into
 * step. Buttons and keys go through these three. The sheet widget keeps just an index and a scale
 * and draws from the window's pages whenever it is painted. Choosing a file, asking before a
 * replacement and showing a failure run through hooks shared by all windows.
 */
#include "preview/qt/PreviewWindow.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quarnell {

// The sheet on screen: the paper at the window's scale, drawn when painted.
class PreviewSheetView : public QWidget {
public:
    explicit PreviewSheetView(PreviewWindow& window) : window_(window) {
        setObjectName(QStringLiteral("PreviewSheet"));
        // Qt then skips erasing the background, so paintEvent() has to fill the whole widget
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void showSide(int index, double scale) {
        index_ = index;
        scale_ = scale;
        // Without pages a letter-sized area stands in, to give the "Nothing to print" text some
        // room.
        const QSizeF paper =
            window_.pages().count() > 0 ? window_.pages().paperSize(index) : QSizeF(612, 792);
        // The frame is added after scaling: 612 by 792 points at 1.5 makes 918 + 16 by 1188 + 16
        // pixels.
        setFixedSize(QSize(static_cast<int>(paper.width() * scale) + 2 * kFrame,
                           static_cast<int>(paper.height() * scale) + 2 * kFrame));
        // The next side often has the same size, and then setFixedSize() alone would cause no
        // repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        if (window_.pages().count() == 0) {
            painter.setPen(Qt::white);
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nothing to print"));
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Shifted before scaling, so the frame stays 8 pixels wide at every zoom and draw() gets
        // points from the paper's corner.
        painter.translate(kFrame, kFrame);
        painter.scale(scale_, scale_);
        window_.pages().draw(painter, index_);
    }

private:
    static constexpr int kFrame = 8;
    PreviewWindow& window_;
    int index_ = 0;
    double scale_ = 1.0;
};

namespace {

QString defaultChoose(QWidget* parent, const QString& folder, const QString& name) {
    // The question before replacing a file is ours (ReplaceQuestion).
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"), QDir(folder).filePath(name),
                                        QStringLiteral("PDF files (*.pdf)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool defaultReplace(QWidget* parent, const QString&, const QString& question) {
    // No is the default button, so Enter alone leaves the existing file in place.
    return QMessageBox::question(parent, QStringLiteral("Save as PDF"), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void defaultMessage(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Quarnell"), text);
}

PreviewWindow::FileChooser& chooser() {
    static PreviewWindow::FileChooser hook = defaultChoose;
    return hook;
}
PreviewWindow::ReplaceQuestion& replaceHook() {
    static PreviewWindow::ReplaceQuestion hook = defaultReplace;
    return hook;
}
PreviewWindow::MessageHook& messageHook() {
    static PreviewWindow::MessageHook hook = defaultMessage;
    return hook;
}
// Empty until a PDF has been saved; from then on shared by every preview window of this run.
QString& lastPdfFolder() {
    static QString folder;
    return folder;
}

constexpr double kZoomStep = 1.25;
constexpr double kScreenPointScale = 96.0 / 72.0;  // "100 %": a point as on a common screen

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog, push buttons are auto-default, and Enter typed in the number box would press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// An empty hook brings the default back, here and in the two setters below, so the stored
// functions can be called without a check.
void PreviewWindow::setFileChooser(FileChooser hook) {
    chooser() = hook ? std::move(hook) : FileChooser(defaultChoose);
}
void PreviewWindow::setReplaceQuestion(ReplaceQuestion hook) {
    replaceHook() = hook ? std::move(hook) : ReplaceQuestion(defaultReplace);
}
void PreviewWindow::setMessageHook(MessageHook hook) {
    messageHook() = hook ? std::move(hook) : MessageHook(defaultMessage);
}
// Returns the question to ask before path is written, or "" when none is needed. Links are handled
// first, whatever they lead to. For a.pdf linked to the plain file b.pdf it says that a.pdf is a
// symbolic link to b.pdf, that the PDF replaces the link, and that b.pdf stays as it is. When
// describeNonFile() returns a text, that text takes the place of the description and the part
// about the target is dropped.
QString PreviewWindow::replaceQuestion(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    const auto local = [](const std::string& text) { return QFile::decodeName(text.c_str()); };
    const std::string target = platform::linkTarget(name);
    if (!target.empty()) {
        const std::string what = platform::describeNonFile(name);
        const QString link =
            what.empty() ? QStringLiteral("a symbolic link to \"%1\"").arg(local(target)) : local(what);
        const QString kept =
            what.empty() ? QStringLiteral(", and \"%1\" stays as it is").arg(local(target)) : QString();
        // One arg() call fills all three places in a single pass, so a "%2" inside a file name is
        // not taken for a place marker.
        return QStringLiteral("\"%1\" is %2. The PDF replaces the link%3. Replace the link?")
            .arg(path, link, kept);
    }
    if (platform::entryKind(name) == platform::EntryKind::File)
        return QStringLiteral("\"%1\" already exists. Replace it?").arg(path);
    // Neither a link nor a file, as with a name not yet in use; trouble with such a target shows
    // up when the PDF is written.
    return {};
}

// The folder of the last successful save wins over the one the window was opened with.
QString PreviewWindow::pdfFolder(const QString& startFolder) {
    return lastPdfFolder().isEmpty() ? startFolder : lastPdfFolder();
}

PreviewWindow::PreviewWindow(std::unique_ptr<PreviewPages> pages, const QString& what, const QString& pdfName,
                             const QString& startFolder, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), what_(what), pdfName_(pdfName), startFolder_(startFolder) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setModal(true);
    // Needs pages_ already set and makes the widgets that refresh() fills, so it stands between
    // the two.
    build();
    resize(760, 900);
    refresh();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::build() {
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QPushButton* first = button(QStringLiteral("|< &First"), QStringLiteral("FirstSheet"), this);
    QPushButton* previous = button(QStringLiteral("< Pre&vious"), QStringLiteral("PreviousSheet"), this);
    number_ = new QSpinBox(this);
    number_->setObjectName(QStringLiteral("SheetNumber"));
    number_->setAccessibleName(QStringLiteral("Sheet number"));
    QPushButton* next = button(QStringLiteral("Ne&xt >"), QStringLiteral("NextSheet"), this);
    QPushButton* last = button(QStringLiteral("&Last >|"), QStringLiteral("LastSheet"), this);
    fitButton_ = button(QStringLiteral("Fi&t to Page"), QStringLiteral("FitToPage"), this);
    fitButton_->setCheckable(true);
    QPushButton* zoomIn = button(QStringLiteral("Zoom &In"), QStringLiteral("ZoomIn"), this);
    QPushButton* zoomOut = button(QStringLiteral("Zoom &Out"), QStringLiteral("ZoomOut"), this);
    print_ = button(QStringLiteral("&Print"), QStringLiteral("PreviewPrint"), this);
    save_ = button(QStringLiteral("Save as P&DF..."), QStringLiteral("SaveAsPdf"), this);
    QPushButton* close = button(QStringLiteral("&Close"), QStringLiteral("PreviewClose"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{first, previous, number_, next, last, fitButton_,
                                                      zoomIn, zoomOut, print_, save_, close})
        bar->addWidget(w);
    top->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PreviewScroll"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PreviewSheetView(*this);
    scroll_->setWidget(view_);
    // The fitted scale depends on the viewport, whose size differs from the window's, so its
    // resize events are the ones to watch.
    scroll_->viewport()->installEventFilter(this);
    top->addWidget(scroll_, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("PreviewStatus"));
    top->addWidget(status_);

    connect(first, &QPushButton::clicked, this, [this] { showSide(0); });
    // May ask for -1 on the first side, as Next may run past the end; showSide() brings both back
    // into range.
    connect(previous, &QPushButton::clicked, this, [this] { showSide(index_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showSide(index_ + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showSide(pages_->count() - 1); });
    // The box counts from 1 and index_ from 0, so 3 in the box means index 2. Nothing is redrawn
    // when the two already agree.
    connect(number_, &QSpinBox::valueChanged, this, [this](int n) {
        if (n - 1 != index_) showSide(n - 1);
    });
    connect(fitButton_, &QPushButton::toggled, this, [this](bool on) { setFitToPage(on); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { zoomBy(kZoomStep); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { zoomBy(1 / kZoomStep); });
    connect(print_, &QPushButton::clicked, this, [this] { printJob(); });
    connect(save_, &QPushButton::clicked, this, [this] { saveAsPdf(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Stays hidden until setPrintAction() supplies something to run.
    print_->setVisible(false);
    save_->setEnabled(pages_->count() > 0);
    // With no pages the range is 0 to 0, so the box cannot name a sheet that does not exist.
    number_->setRange(pages_->count() > 0 ? 1 : 0, std::max(pages_->count(), 0));
}

void PreviewWindow::setPrintAction(std::function<void()> action) {
    printAction_ = std::move(action);
    print_->setVisible(static_cast<bool>(printAction_));
}

void PreviewWindow::showSide(int index) {
    // With 5 sides, 5 becomes 4 and -1 becomes 0. The inner max keeps the upper bound at 0 for an
    // empty job, since std::clamp is undefined when the upper bound is below the lower.
    index_ = std::clamp(index, 0, std::max(pages_->count() - 1, 0));
    refresh();
}

void PreviewWindow::setFitToPage(bool fit) {
    // Takes over the fitted scale as the zoom, so the sheet keeps its size when fitting is
    // switched off. scale() reads fit_, so this has to run before the flag changes.
    if (!fit && fit_) zoom_ = scale();
    fit_ = fit;
    refresh();
}

void PreviewWindow::zoomBy(double factor) {
    // Starts from what is on screen: a sheet fitted at 0.8 goes to 1.0 with one Zoom In. The
    // result is held between 0.1 and 8.
    zoom_ = std::clamp((fit_ ? scale() : zoom_) * factor, 0.1, 8.0);
    fit_ = false;
    refresh();
}

double PreviewWindow::scale() const {
    if (!fit_) return zoom_;
    if (pages_->count() == 0) return kScreenPointScale;
    const QSizeF paper = pages_->paperSize(index_);
    // The 20 pixels cover the sheet's frame of 8 on each side and 4 to spare, so a fitted sheet
    // needs no scroll bars. A viewport of 632 by 812 leaves 612 by 792, scale 1 for letter.
    const QSize room = scroll_->viewport()->size() - QSize(20, 20);
    // The smaller ratio lets both directions fit; the floor keeps the scale positive when the
    // viewport is smaller than the margin.
    return std::max(0.05, std::min(room.width() / paper.width(), room.height() / paper.height()));
}

QString PreviewWindow::statusText() const {
    const int sides = pages_->count();
    if (sides == 0) return QStringLiteral("Nothing to print");
    const QSizeF paper = pages_->paperSize(index_);
    const QString orientation =
        paper.width() > paper.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
    // Equal counts mean one side per sheet. Otherwise sides are counted: index 2 of 5 sides on 3
    // sheets reads "Side 3 of 5 (front), 3 sheets".
    QString text = sides == pages_->sheetCount() ? QStringLiteral("Sheet %1 of %2").arg(index_ + 1).arg(sides)
                                                 : QStringLiteral("Side %1 of %2 (%3), %4 sheets")
                                                       .arg(index_ + 1)
                                                       .arg(sides)
                                                       .arg(pages_->sideName(index_))
                                                       .arg(pages_->sheetCount());
    // The percentage is relative to kScreenPointScale, so a scale of 1.0 shows as 75 %.
    text += QStringLiteral(" - %1, %2 - %3 %")
                .arg(pages_->paperName(index_), orientation)
                .arg(qRound(scale() / kScreenPointScale * 100));
    return text;
}

void PreviewWindow::refresh() {
    const int sheets = pages_->sheetCount();
    // The title names the paper of the first side, while the status line follows the side shown.
    const QString paper = pages_->count() > 0 ? pages_->paperName(0) : QStringLiteral("no paper");
    setWindowTitle(QStringLiteral("Preview of %1 - %2 %3, %4")
                       .arg(what_)
                       .arg(sheets)
                       .arg(sheets == 1 ? QStringLiteral("sheet") : QStringLiteral("sheets"), paper));
    // With no pages the box keeps its 0, since index_ + 1 would lie outside its range.
    if (number_->value() != index_ + 1 && pages_->count() > 0) {
        const QSignalBlocker blocker(number_);
        number_->setValue(index_ + 1);
    }
    {
        // Without the blocker setChecked() would emit toggled, and setFitToPage() would start a
        // second refresh inside this one.
        const QSignalBlocker blocker(fitButton_);
        fitButton_->setChecked(fit_);
    }
    view_->showSide(index_, scale());
    status_->setText(statusText());
}

// Fitted to the page, the sheet follows the size of the room it has.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && fit_) refresh();
    // The event is only observed; passing it on lets the viewport handle its resize as usual.
    return QDialog::eventFilter(watched, event);
}

// Gets the keys that the focused widget leaves unhandled. Those not listed go to QDialog, where
// Escape closes the window.
void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown: showSide(index_ + 1); return;
        case Qt::Key_PageUp: showSide(index_ - 1); return;
        case Qt::Key_Home: showSide(0); return;
        case Qt::Key_End: showSide(pages_->count() - 1); return;
        case Qt::Key_Plus:
        // On many keyboards plus shares its key with the equals sign, so zooming in works without
        // Shift.
        case Qt::Key_Equal: zoomBy(kZoomStep); return;
        case Qt::Key_Minus: zoomBy(1 / kZoomStep); return;
        default: QDialog::keyPressEvent(event);
    }
}

void PreviewWindow::printJob() {
    if (!printAction_) return;
    // Closes the preview before the command runs. When shown by exec(), that call has not returned
    // yet, so the window and what the action refers to still exist.
    accept();
    printAction_();
}

// Returns the path written, or "" when the choice was cancelled, the replacement declined or the
// writing failed.
QString PreviewWindow::saveAsPdf() {
    const QString path = chooser()(this, pdfFolder(startFolder_), pdfName_);
    if (path.isEmpty()) return {};
    if (const QString question = replaceQuestion(path);
        !question.isEmpty() && !replaceHook()(this, path, question))
        return {};
    // The null label leaves out the Cancel button, so a save once begun runs to its end or to a
    // failure.
    QProgressDialog progress(QStringLiteral("Writing \"%1\" ...").arg(path), QString(), 0, pages_->count(),
                             this);
    progress.setObjectName(QStringLiteral("PdfProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The value is set before each side, so with 3 sides it goes 0, 1, 2 and does not reach the
    // maximum; the reset() after it closes the dialog, also after a failure.
    const QString failure = writePreviewPdf(*pages_, path, [&progress](int k) { progress.setValue(k); });
    progress.reset();
    if (!failure.isEmpty()) {
        messageHook()(this, failure);
        return {};
    }
    // Remembered only after a successful save, so a failed one does not change where the next
    // dialog opens.
    lastPdfFolder() = QFileInfo(path).absolutePath();
    return path;
}

}  // namespace quarnell
