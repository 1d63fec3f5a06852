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
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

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

class QtPrinter;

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

// Writes every side of pages to a PDF file at pdfPath, each at its own paper
// size, with the text as text. The file is written beside pdfPath and renamed
// over it only when complete, so a failure leaves an existing file as it was.
// progress(k) runs before side k (it may be empty). Returns "" or the failure,
// naming the file (a job without sides is one).
QString writePreviewPdf(const PreviewPages& pages, const QString& pdfPath,
                        const std::function<void(int)>& progress = {});

}  // namespace quarnell
