#include "app/qt/PrintCommandQt.h"

#include "app/qt/BuiltInTexts.h"
#include "preview/qt/PdfPrinter.h"
#include "preview/qt/PreviewPages.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace quarnell {

void QtPrintCommandPlatform::writeBuiltInTexts(const AppState& state) {
    quarnell::writeBuiltInTexts(state);
}

namespace {
// A PDF has no printer whose paper it could take: letter paper (legal for a
// legal job) with a quarter inch all round, a printable area of 8 by 10.5
// inches as on a common laser printer; resolution and orientation the printer
// object's.
PreviewPaper pdfPaper(QtPrinter& printer, bool legal) {
    PreviewPaper paper = previewPaper(printer);
    paper.layout = QPageLayout(QPageSize(legal ? QPageSize::Legal : QPageSize::Letter), QPageLayout::Portrait,
                               QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    return paper;
}
}  // namespace

CanvasPage QtPrintCommandPlatform::page(bool legal) {
    return canvasPage(pdfPaper(printer_, legal));
}

std::string QtPrintCommandPlatform::writePdf(PreparedJob job, const std::string& path, bool legal) {
    const PreviewPaper paper = pdfPaper(printer_, legal);
    const std::unique_ptr<PreviewPages> pages = previewPages(std::move(job), paper.layout);
    return writePreviewPdf(*pages, QFile::decodeName(path.c_str())).toLocal8Bit().toStdString();
}

PrintOutcome QtPrintCommandPlatform::drawPdf(const std::string& path, bool legal,
                                             const std::function<PrintOutcome(Printer&)>& draw) {
    const QString name = QFile::decodeName(path.c_str());
    PdfPrinter pdf(name, pdfPaper(printer_, legal));
    PrintOutcome outcome = draw(pdf);
    if (outcome.status == PrintOutcome::Status::Printed && !pdf.written()) {
        // What the preview's writer says of a job without sheets.
        outcome.status = PrintOutcome::Status::Failed;
        outcome.message = PdfSides(name).finish().toLocal8Bit().toStdString();
    }
    return outcome;
}

}  // namespace quarnell
