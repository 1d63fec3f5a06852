#pragma once
// The sheets of a job as the preview and the PDF draw them. A PCL job is drawn
// from its own byte stream (PclSheets), a canvas job from the calls the
// renderer made (CanvasSheets); either way a sheet is drawn only when asked.
//
// Units: draw() paints in points (1/72 inch) from the top-left corner of the
// paper; the caller's painter transform maps points to its device.
#include "print/CanvasSheets.h"
#include "preview/PclSheets.h"
#include "print/PreparedJob.h"

#include <QPageLayout>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPdfWriter;

namespace quarnell {

class PreviewPages {
public:
    virtual ~PreviewPages() = default;
    // Sides of paper, in print order (with duplex, front and back count apart).
    virtual int count() const = 0;
    // Physical sheets of paper the job takes.
    virtual int sheetCount() const = 0;
    // The paper of side index, in points, as it is read (landscape: across).
    virtual QSizeF paperSize(int index) const = 0;
    // "Letter", "Legal", "A4" or the paper's own name.
    virtual QString paperName(int index) const = 0;
    // "front" or "back" for the sides of a duplex sheet, "" otherwise.
    virtual QString sideName(int /*index*/) const { return {}; }
    // Paints side index (white paper included) in points.
    virtual void draw(QPainter& painter, int index) const = 0;
};

// A PCL stream: the text runs at their cursor positions in a fixed-pitch face
// sized by each run's pitch as the printer sizes it, code page 437 (PC-8)
// through its glyph table, and every byte the reader does not interpret as a
// red mark.
class PclPreviewPages : public PreviewPages {
public:
    // defaults: the printer's set-up after a reset (see PclSheets).
    explicit PclPreviewPages(std::string stream, const PclSetup& defaults = {});
    explicit PclPreviewPages(std::unique_ptr<PclBytes> stream, const PclSetup& defaults = {});
    int count() const override { return sheets_.sideCount(); }
    int sheetCount() const override { return sheets_.sheetCount(); }
    QSizeF paperSize(int index) const override;
    QString paperName(int index) const override;
    QString sideName(int index) const override;
    void draw(QPainter& painter, int index) const override;
    const PclSheets& sheets() const { return sheets_; }

private:
    const PclSide& side(int index) const;  // the last side asked for is kept
    PclSheets sheets_;
    mutable std::unique_ptr<PclSide> cached_;
};

// A canvas job on the destination's paper: the printable area (the recorded
// device pixels at the recorded resolution) lies at the layout's margins.
class CanvasPreviewPages : public PreviewPages {
public:
    // layout: the destination's paper and margins, portrait.
    CanvasPreviewPages(std::unique_ptr<CanvasSheets> sheets, const QPageLayout& layout);
    int count() const override { return sheets_->sheetCount(); }
    int sheetCount() const override { return sheets_->sheetCount(); }
    QSizeF paperSize(int index) const override;
    QString paperName(int index) const override;
    void draw(QPainter& painter, int index) const override;
    const CanvasSheets& sheets() const { return *sheets_; }

private:
    std::unique_ptr<CanvasSheets> sheets_;
    QPageLayout layout_;
};

// Draws the texts of one canvas side as the printer puts them on paper: the
// side's paper filled white, each text with its top-left corner at the
// recorded device pixels of the printable area, which lies at the layout's
// margins. Paints in points, as PreviewPages::draw does; the painter is
// restored when the object goes.
class CanvasSidePainter {
public:
    // layout: the destination's paper and margins, portrait.
    CanvasSidePainter(QPainter& painter, const QPageLayout& layout, Orientation orientation, int dotsPerInch);
    ~CanvasSidePainter();
    CanvasSidePainter(const CanvasSidePainter&) = delete;
    CanvasSidePainter& operator=(const CanvasSidePainter&) = delete;
    void text(int x, int y, const std::string& bytes, const FontSpec& font);

private:
    QPainter& painter_;
    double unitsPerPixel_;
    FontSpec current_;
    bool haveFont_ = false;
    double ascent_ = 0;
};
// The paper of a canvas side in points, as it is read (landscape: across).
QSizeF canvasPaperSize(const QPageLayout& layout, Orientation orientation);

class QtPrinter;
class SafeFileWriter;
class SinkDevice;
class PdfTextMapFilter;

// The destination's paper (portrait, with its margins), resolution and
// orientation: what a canvas job is laid out on and shown on.
struct PreviewPaper {
    QPageLayout layout;
    int dotsPerInch = 300;
    Orientation orientation = Orientation::Portrait;
};
PreviewPaper previewPaper(QtPrinter& printer);
// The printable area of paper in device pixels: the page a canvas job draws on.
CanvasPage canvasPage(const PreviewPaper& paper);

// The pages of a prepared job: its PCL stream (on paper's size where the
// stream names none: letter, legal or A4, otherwise letter), or its canvas on
// paper.
std::unique_ptr<PreviewPages> previewPages(PreparedJob job, const QPageLayout& paper);

// A PDF file written side by side, each side at its own paper size with the
// text as text (spaces copy out as spaces: see PdfTextMapFilter), and nothing
// of a side held once the next begins. The file is
// made at the first side, written beside pdfPath and renamed over it only
// when complete (a link at the name is replaced, never written through), so a
// failure or an abandoned file leaves an existing file as it was.
class PdfSides {
public:
    explicit PdfSides(const QString& pdfPath);
    ~PdfSides();
    PdfSides(const PdfSides&) = delete;
    PdfSides& operator=(const PdfSides&) = delete;
    // Begins a side of paper (points, as it is read) and returns the painter
    // that draws it in points from its top-left corner; nullptr once a step
    // has failed.
    QPainter* nextSide(const QSizeF& paper);
    // Ends the file and puts it at its name. "" or the failure, naming the
    // file (a file without sides is one).
    QString finish();

private:
    QString failed(const std::string& reason) const;
    QString name_;
    std::unique_ptr<SafeFileWriter> file_;
    std::unique_ptr<PdfTextMapFilter> text_;
    std::unique_ptr<SinkDevice> device_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int sides_ = 0;
    QString failure_;
};

// Writes every side of pages to a PDF file at pdfPath through PdfSides.
// progress(k) runs before side k (it may be empty). Returns "" or the failure,
// naming the file (a job without sides is one).
QString writePreviewPdf(const PreviewPages& pages, const QString& pdfPath,
                        const std::function<void(int)>& progress = {});

}  // namespace quarnell
