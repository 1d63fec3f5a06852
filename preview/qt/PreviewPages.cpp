/*
 * Draws the sides of a prepared job in points and writes the same drawing to a PDF. A raw job
 * gives pages read from its PCL stream, any other job pages replayed from recorded canvas texts;
 * both shrink the caller's painter by 0.1 and place text in decipoints, 720 to the inch. For a
 * PDF, writePreviewPdf() asks PdfSides for a painter per side, and the writer's bytes run through
 * a sink device and the text map filter into a file. That file takes its name only in finish(),
 * once the painter has ended and the filter has let go of what it held.
 */
#include "preview/qt/PreviewPages.h"

#include "preview/qt/PdfTextMap.h"

#include "io/FileError.h"
#include "io/TextFile.h"
#include "print/qt/QtPrinter.h"
#include "print/qt/SinkDevice.h"
#include "ui/qt/Cp437.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace quarnell {

namespace {

// The fixed-pitch face the preview draws PCL text in; fontconfig substitutes
// another fixed-pitch face where it is missing.
QFont fixedFace(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Qt accepts only pixel sizes above zero, so a size rounded down to nothing becomes 1.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    return font;
}

// A PCL font in decipoints, sized by its pitch as the printer sizes its
// fixed-pitch face: 120 / pitch points tall, each character exactly
// 720 / pitch decipoints wide. The face is stretched across by `across` (a
// few thousandths) where its own advance differs from 0.6 of its height.
struct PclFace {
    QFont font;
    double across = 1.0;
};
// At pitch 10 the face is 12 points tall, set as 120 units, and a character must be 72 wide. If
// the font's own M measures 72.25, across becomes 72 / 72.25, about 0.9965. A font that reports no
// width keeps 1.0, which avoids a division by zero.
PclFace pclFace(const PclFont& pcl) {
    PclFace face{fixedFace(static_cast<int>(std::lround(pcl.pointSize() * 10)), pcl.strokeWeight > 0)};
    const double natural = QFontMetricsF(face.font).horizontalAdvance(QLatin1Char('M'));
    if (natural > 0) face.across = pcl.cellWidth() / natural;
    return face;
}

// The bytes of a mark as readable text: ESC as "ESC", other control bytes as ^X.
QString markText(const std::string& bytes) {
    QString text;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control byte
        // below.
        const auto u = static_cast<unsigned char>(c);
        if (u == 0x1B) {
            text += QStringLiteral("ESC");
        } else if (u < 0x20) {
            // Byte 0x09 gives 0x49, so it reads ^I. ESC would come out as ^[ here, which is why it
            // is tested first.
            text += QLatin1Char('^') + QChar(u + 0x40);
        } else {
            text += fromCp437(std::string_view(&c, 1));
        }
    }
    return text;
}

void drawMark(QPainter& painter, const PclRun& run) {
    const QFont font = fixedFace(60, false);
    painter.setFont(font);
    const QString text = markText(run.bytes);
    const QFontMetricsF metrics(font);
    // run.y is the baseline, so the box starts one ascent higher. The 20 extra units leave 10, one
    // point, on either side of the text.
    const QRectF box(run.x, run.y - metrics.ascent(), metrics.horizontalAdvance(text) + 20, metrics.height());
    painter.setPen(QPen(Qt::red, 4));
    painter.drawRect(box);
    painter.drawText(QPointF(run.x + 10, run.y), text);
    // draw() sets the pen once before its loop, so the runs after a mark would turn red without
    // this.
    painter.setPen(Qt::black);
}

}  // namespace

PclPreviewPages::PclPreviewPages(std::string stream, const PclSetup& defaults)
    : sheets_(std::move(stream), defaults) {}

PclPreviewPages::PclPreviewPages(std::unique_ptr<PclBytes> stream, const PclSetup& defaults)
    : sheets_(std::move(stream), defaults) {}

const PclSide& PclPreviewPages::side(int index) const {
    // Painting asks for size, name and drawing of the same side in turn, and only the first
    // request goes to sheets_. The reference returned is good until a different index is asked
    // for.
    if (!cached_ || cached_->index != index) cached_ = std::make_unique<PclSide>(sheets_.side(index));
    return *cached_;
}

QSizeF PclPreviewPages::paperSize(int index) const {
    const PclPageGeometry g = pageGeometry(side(index).setup);
    return {g.width / 10.0, g.height / 10.0};
}

QString PclPreviewPages::paperName(int index) const {
    return QString::fromStdString(quarnell::paperName(side(index).setup.paperSize));
}

QString PclPreviewPages::sideName(int index) const {
    const PclSide& s = side(index);
    // A back side is named even when its own set-up says no duplex; only a front without duplex
    // stays unnamed.
    if (s.setup.duplex == 0 && !s.back) return {};
    return s.back ? QStringLiteral("back") : QStringLiteral("front");
}

void PclPreviewPages::draw(QPainter& painter, int index) const {
    const PclSide& s = side(index);
    const PclPageGeometry g = pageGeometry(s.setup);
    painter.save();
    // Filled before the scale and the shift, so the white covers the whole paper from its corner
    // and not just the area from the text origin on.
    painter.fillRect(QRectF(0, 0, g.width / 10.0, g.height / 10.0), Qt::white);
    painter.scale(0.1, 0.1);
    painter.translate(g.originX, g.originY);
    painter.setPen(Qt::black);
    // Measuring a face is needed once per pitch and stroke weight in a side; the runs that share
    // both share the entry.
    std::map<std::pair<double, int>, PclFace> faces;
    for (const PclRun& run : s.runs) {
        if (run.mark) {
            drawMark(painter, run);
            continue;
        }
        const auto key = std::make_pair(run.font.pitch, run.font.strokeWeight);
        auto found = faces.find(key);
        if (found == faces.end()) found = faces.emplace(key, pclFace(run.font)).first;
        painter.setFont(found->second.font);
        const QString text = run.font.pc8()
                                 ? fromCp437(run.bytes)
                                 : QString::fromLatin1(run.bytes.data(), qsizetype(run.bytes.size()));
        // The shift comes before the stretch, so across widens the characters but not the distance
        // to them: with 0.9965, a run at 3600 would otherwise start near 3587. The saved transform
        // keeps one run's place from adding to the next.
        const QTransform place = painter.transform();
        painter.translate(run.x, run.y);
        painter.scale(found->second.across, 1.0);
        painter.drawText(QPointF(0, 0), text);
        painter.setTransform(place);
    }
    painter.restore();
}

QSizeF canvasPaperSize(const QPageLayout& layout, Orientation orientation) {
    // Turned on a copy, since the caller's layout has to stay portrait: 612 by 792 points comes
    // back as 792 by 612 for landscape.
    QPageLayout side = layout;
    side.setOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    return side.fullRect(QPageLayout::Point).size();
}

// At 300 dots per inch a pixel is 2.4 decipoints, so x = 150 lands at 360, half an inch into the
// printable area. The painter is held by reference and must outlive this object.
CanvasSidePainter::CanvasSidePainter(QPainter& painter, const QPageLayout& layout, Orientation orientation,
                                     int dotsPerInch)
    : painter_(painter), unitsPerPixel_(720.0 / dotsPerInch) {
    QPageLayout side = layout;
    side.setOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    // Matched by the restore() in the destructor, so saves made on the painter in between have to
    // be balanced.
    painter_.save();
    painter_.fillRect(side.fullRect(QPageLayout::Point), Qt::white);
    painter_.translate(side.paintRect(QPageLayout::Point).topLeft());
    // Drawn in decipoints, where each font size is a whole number of units;
    // positions come from device pixels at the recorded resolution.
    painter_.scale(0.1, 0.1);
    painter_.setPen(Qt::black);
}

CanvasSidePainter::~CanvasSidePainter() {
    painter_.restore();
}

void CanvasSidePainter::text(int x, int y, const std::string& bytes, const FontSpec& font) {
    // Texts in a row with the same font reuse the face and its ascent. haveFont_ covers the first
    // text, whose font could equal the default current_ although nothing has been set on the
    // painter yet.
    if (!haveFont_ || !(font == current_)) {
        QFont face(QString::fromStdString(font.name));
        face.setStyleHint(QFont::TypeWriter);
        face.setFixedPitch(true);
        face.setPixelSize(std::max(1, font.sizePoints * 10));
        face.setBold(font.bold);
        painter_.setFont(face);
        ascent_ = QFontMetricsF(face).ascent();
        current_ = font;
        haveFont_ = true;
    }
    // The text's top-left corner is at (x, y), as on the printer.
    const QPointF topLeft(x * unitsPerPixel_, y * unitsPerPixel_);
    // drawText() takes a baseline, so the ascent turns the recorded top edge into one.
    painter_.drawText(topLeft + QPointF(0, ascent_), fromCp437(bytes));
}

CanvasPreviewPages::CanvasPreviewPages(std::unique_ptr<CanvasSheets> sheets, const QPageLayout& layout)
    : sheets_(std::move(sheets)), layout_(layout) {}

QSizeF CanvasPreviewPages::paperSize(int index) const {
    return canvasPaperSize(layout_, sheets_->sheetOrientation(index));
}

QString CanvasPreviewPages::paperName(int /*index*/) const {
    return layout_.pageSize().name();
}

void CanvasPreviewPages::draw(QPainter& painter, int index) const {
    const CanvasSheets::Sheet sheet = sheets_->sheet(index);
    CanvasSidePainter side(painter, layout_, sheet.orientation, sheets_->dotsPerInch());
    for (const CanvasSheets::Text& t : sheet.texts) side.text(t.x, t.y, t.text, t.font);
}

PreviewPaper previewPaper(QtPrinter& printer) {
    PreviewPaper paper;
    paper.layout = printer.pageLayout();
    paper.orientation =
        paper.layout.orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
    // Comes after the orientation has been read, which would otherwise be portrait for every
    // printer.
    paper.layout.setOrientation(QPageLayout::Portrait);
    paper.dotsPerInch = printer.resolution();
    return paper;
}

// Width and height stay those of the portrait sheet even for landscape, which travels beside them.
// Letter without margins at 300 dots per inch gives 2550 by 3300.
CanvasPage canvasPage(const PreviewPaper& paper) {
    const QRect pixels = paper.layout.paintRectPixels(paper.dotsPerInch);
    return {pixels.width(), pixels.height(), paper.dotsPerInch, paper.orientation};
}

std::unique_ptr<PreviewPages> previewPages(PreparedJob job, const QPageLayout& paper) {
    if (job.raw) {
        // A stream that names no paper prints on the paper the printer is set up for.
        PclSetup defaults;
        switch (paper.pageSize().id()) {
            case QPageSize::Legal: defaults.paperSize = 3; break;
            case QPageSize::A4: defaults.paperSize = 26; break;
            default: defaults.paperSize = 2; break;
        }
        // A raw job without a stream still gets a pages object, over an empty stream.
        if (!job.pcl) return std::make_unique<PclPreviewPages>(std::string(), defaults);
        return std::make_unique<PclPreviewPages>(spilledBytes(std::move(job.pcl)), defaults);
    }
    return std::make_unique<CanvasPreviewPages>(std::move(job.canvas), paper);
}

// Made absolute at once, so a later change of the working folder does not move the target.
PdfSides::PdfSides(const QString& pdfPath) : name_(QFileInfo(pdfPath).absoluteFilePath()) {}

// The members are declared from the file outwards to the painter, so they are destroyed in the
// reverse order and none outlives the one it writes to.
PdfSides::~PdfSides() {
    // Without a commit the part file goes and the name keeps what it had.
    if (painter_.isActive()) painter_.end();
}

QString PdfSides::failed(const std::string& reason) const {
    return QStringLiteral("Cannot write the PDF file \"%1\": %2")
        .arg(name_, QString::fromLocal8Bit(reason.c_str()));
}

// The first failure sticks: later calls return nullptr at once and finish() reports it. The file,
// filter, device and writer are made on the first call only, in the order in which each needs the
// one before.
QPainter* PdfSides::nextSide(const QSizeF& paper) {
    if (!failure_.isEmpty()) return nullptr;
    if (sides_ == 0) {
        // Written beside the name and renamed over it: a link at the name is
        // replaced, never written through.
        try {
            file_ = std::make_unique<SafeFileWriter>(QFile::encodeName(name_).toStdString());
        } catch (const FileError& e) {
            failure_ = failed(e.reason());
            return nullptr;
        }
        // The text map passes through a filter, so that spaces copy out as spaces.
        text_ =
            std::make_unique<PdfTextMapFilter>([this](std::string_view bytes) { file_->writeRaw(bytes); });
        device_ = std::make_unique<SinkDevice>([this](std::string_view bytes) { text_->write(bytes); });
        writer_ = std::make_unique<QPdfWriter>(device_.get());
        // One device unit is a decipoint, the unit both kinds of pages place their text in.
        writer_->setResolution(720);
        writer_->setCreator(QStringLiteral("Quarnell"));
    }
    // Drawing through a QPainter reports no write error, so one met during an earlier side is
    // picked up here, before another begins.
    if (!device_->failure().empty()) {
        failure_ = failed(device_->errorString().toLocal8Bit().toStdString());
        return nullptr;
    }
    // Must precede begin() and newPage(), which take the layout for the page they open. The size
    // is already turned, say 792 by 612, and marking it Landscape would swap it back.
    writer_->setPageLayout(
        QPageLayout(QPageSize(paper, QPageSize::Point), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // begin() opens the first page itself; newPage() serves only the sides after it.
    if (!(sides_ == 0 ? painter_.begin(writer_.get()) : writer_->newPage())) {
        failure_ = QStringLiteral("Cannot write the PDF file \"%1\"").arg(name_);
        return nullptr;
    }
    ++sides_;
    // The painter lives on from side to side, so the last side's transform is cleared before 10
    // units per point are set; otherwise the scales would multiply.
    painter_.resetTransform();
    painter_.scale(720.0 / 72.0, 720.0 / 72.0);
    return &painter_;
}

QString PdfSides::finish() {
    // Without a side the device may not exist. This return and the one for failure_ below cover
    // both such cases, so the later lines can use device_, text_ and file_.
    if (sides_ == 0 && failure_.isEmpty())
        return QStringLiteral("The job has no sheet to save in \"%1\".").arg(name_);
    // Ending the painter makes the writer put out the rest of the document, so the device is
    // checked for a failure only afterwards.
    const bool ended = !painter_.isActive() || painter_.end();
    if (!failure_.isEmpty()) return failure_;
    if (!device_->failure().empty()) return failed(device_->errorString().toLocal8Bit().toStdString());
    if (!ended) return QStringLiteral("Cannot write the PDF file \"%1\"").arg(name_);
    try {
        // The filter's held bytes belong to the end of the document and must reach the file before
        // it is renamed into place.
        text_->finish();
        file_->commit();
    } catch (const FileError& e) {
        return failed(e.reason());
    }
    return {};
}

QString writePreviewPdf(const PreviewPages& pages, const QString& pdfPath,
                        const std::function<void(int)>& progress) {
    PdfSides pdf(pdfPath);
    for (int k = 0; k < pages.count(); ++k) {
        if (progress) progress(k);
        QPainter* painter = pdf.nextSide(pages.paperSize(k));
        // Leaves the loop without a message of its own, as finish() returns the recorded failure.
        // A job with no sides gets there too and is reported as such.
        if (painter == nullptr) break;
        pages.draw(*painter, k);
    }
    return pdf.finish();
}

}  // namespace quarnell
