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
        const auto u = static_cast<unsigned char>(c);
        if (u == 0x1B) {
            text += QStringLiteral("ESC");
        } else if (u < 0x20) {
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
    const QRectF box(run.x, run.y - metrics.ascent(), metrics.horizontalAdvance(text) + 20, metrics.height());
    painter.setPen(QPen(Qt::red, 4));
    painter.drawRect(box);
    painter.drawText(QPointF(run.x + 10, run.y), text);
    painter.setPen(Qt::black);
}

}  // namespace

PclPreviewPages::PclPreviewPages(std::string stream, const PclSetup& defaults)
    : sheets_(std::move(stream), defaults) {}

const PclSide& PclPreviewPages::side(int index) const {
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
    if (s.setup.duplex == 0 && !s.back) return {};
    return s.back ? QStringLiteral("back") : QStringLiteral("front");
}

void PclPreviewPages::draw(QPainter& painter, int index) const {
    const PclSide& s = side(index);
    const PclPageGeometry g = pageGeometry(s.setup);
    painter.save();
    painter.fillRect(QRectF(0, 0, g.width / 10.0, g.height / 10.0), Qt::white);
    painter.scale(0.1, 0.1);
    painter.translate(g.originX, g.originY);
    painter.setPen(Qt::black);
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
        const QTransform place = painter.transform();
        painter.translate(run.x, run.y);
        painter.scale(found->second.across, 1.0);
        painter.drawText(QPointF(0, 0), text);
        painter.setTransform(place);
    }
    painter.restore();
}

CanvasPreviewPages::CanvasPreviewPages(std::unique_ptr<CanvasSheets> sheets, const QPageLayout& layout)
    : sheets_(std::move(sheets)), layout_(layout) {}

QSizeF CanvasPreviewPages::paperSize(int index) const {
    QPageLayout layout = layout_;
    const bool landscape = sheets_->sheet(index).orientation == Orientation::Landscape;
    layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return layout.fullRect(QPageLayout::Point).size();
}

QString CanvasPreviewPages::paperName(int /*index*/) const {
    return layout_.pageSize().name();
}

void CanvasPreviewPages::draw(QPainter& painter, int index) const {
    const CanvasSheets::Sheet sheet = sheets_->sheet(index);
    QPageLayout layout = layout_;
    layout.setOrientation(sheet.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    const double dpi = sheets_->dotsPerInch();
    painter.save();
    painter.fillRect(layout.fullRect(QPageLayout::Point), Qt::white);
    painter.translate(layout.paintRect(QPageLayout::Point).topLeft());
    // Drawn in decipoints, where each font size is a whole number of units;
    // positions come from device pixels at the recorded resolution.
    painter.scale(0.1, 0.1);
    const double unitsPerPixel = 720.0 / dpi;
    painter.setPen(Qt::black);
    FontSpec current;
    QFont font;
    double ascent = 0;
    bool haveFont = false;
    for (const CanvasSheets::Text& t : sheet.texts) {
        if (!haveFont || !(t.font == current)) {
            font = QFont(QString::fromStdString(t.font.name));
            font.setStyleHint(QFont::TypeWriter);
            font.setFixedPitch(true);
            font.setPixelSize(std::max(1, t.font.sizePoints * 10));
            font.setBold(t.font.bold);
            painter.setFont(font);
            ascent = QFontMetricsF(font).ascent();
            current = t.font;
            haveFont = true;
        }
        // The text's top-left corner is at (x, y), as on the printer.
        const QPointF topLeft(t.x * unitsPerPixel, t.y * unitsPerPixel);
        painter.drawText(topLeft + QPointF(0, ascent), fromCp437(t.text));
    }
    painter.restore();
}

PreviewPaper previewPaper(QtPrinter& printer) {
    PreviewPaper paper;
    paper.layout = printer.pageLayout();
    paper.orientation =
        paper.layout.orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
    paper.layout.setOrientation(QPageLayout::Portrait);
    paper.dotsPerInch = printer.resolution();
    return paper;
}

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
        return std::make_unique<PclPreviewPages>(std::move(job.pcl), defaults);
    }
    return std::make_unique<CanvasPreviewPages>(std::move(job.canvas), paper);
}

QString writePreviewPdf(const PreviewPages& pages, const QString& pdfPath,
                        const std::function<void(int)>& progress) {
    const QString name = QFileInfo(pdfPath).absoluteFilePath();
    if (pages.count() == 0) return QStringLiteral("The job has no sheet to save in \"%1\".").arg(name);
    const auto failed = [&name](const std::string& reason) {
        return QStringLiteral("Cannot write the PDF file \"%1\": %2")
            .arg(name, QString::fromLocal8Bit(reason.c_str()));
    };
    // Written beside the name and renamed over it: a link at the name is
    // replaced, never written through.
    std::optional<SafeFileWriter> file;
    try {
        file.emplace(QFile::encodeName(name).toStdString());
    } catch (const FileError& e) {
        return failed(e.reason());
    }
    // The text map passes through a filter, so that spaces copy out as spaces.
    PdfTextMapFilter text([&file](std::string_view bytes) { file->writeRaw(bytes); });
    SinkDevice device([&text](std::string_view bytes) { text.write(bytes); });
    bool drawn = true;
    {
        QPdfWriter writer(&device);
        writer.setResolution(720);
        writer.setCreator(QStringLiteral("Quarnell"));
        QPainter painter;
        for (int k = 0; k < pages.count() && drawn && device.failure().empty(); ++k) {
            if (progress) progress(k);
            const QPageLayout layout(QPageSize(pages.paperSize(k), QPageSize::Point), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0));
            writer.setPageLayout(layout);
            drawn = k == 0 ? painter.begin(&writer) : writer.newPage();
            if (!drawn) break;
            painter.resetTransform();
            painter.scale(720.0 / 72.0, 720.0 / 72.0);
            pages.draw(painter, k);
        }
        if (painter.isActive() && !painter.end()) drawn = false;
    }
    // Without a commit the part file goes and the name keeps what it had.
    if (!device.failure().empty()) return failed(device.errorString().toLocal8Bit().toStdString());
    if (!drawn) return QStringLiteral("Cannot write the PDF file \"%1\"").arg(name);
    try {
        text.finish();
        file->commit();
    } catch (const FileError& e) {
        return failed(e.reason());
    }
    return {};
}

}  // namespace quarnell
