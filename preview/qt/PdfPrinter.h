#pragma once
// A printer that draws a canvas job straight into a PDF file as the renderer
// draws it, side by side, exactly as the preview's "Save as PDF" draws the
// recorded sheets of the same job (CanvasSidePainter on PdfSides): the same
// paper, the same text at the same places. Nothing of a side is kept once
// the next begins, so a job of any length takes the same memory. The file is
// written beside its name and renamed over it when the document ends; a job
// that fails or is given up leaves an existing file as it was.
#include "print/Printer.h"
#include "preview/qt/PreviewPages.h"

#include <QString>

#include <memory>

namespace quarnell {

class PdfPrinter : public Printer {
public:
    // paper: the page the job is laid out on (its paper, margins and
    // resolution) and the orientation it starts in.
    PdfPrinter(const QString& pdfPath, const PreviewPaper& paper);
    ~PdfPrinter() override;

    Orientation orientation() const override { return orientation_; }
    void setOrientation(Orientation orientation) override { orientation_ = orientation; }
    int pageWidth() const override;
    int pageHeight() const override;
    int resolution() const override { return page_.dotsPerInch; }

    // A failure of the file throws FileError, naming it.
    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;
    void setFont(const FontSpec& font) override { font_ = font; }
    void textOut(int x, int y, const std::string& text) override;

    // A document was ended into the file.
    bool written() const { return written_; }

private:
    void beginSide();
    [[noreturn]] void fail(const QString& message);

    QString path_;
    QPageLayout layout_;
    CanvasPage page_;
    Orientation orientation_;
    FontSpec font_;
    std::unique_ptr<PdfSides> pdf_;  // while a document is open
    std::unique_ptr<CanvasSidePainter> side_;
    bool written_ = false;
};

}  // namespace quarnell
