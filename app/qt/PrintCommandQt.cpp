#include "app/qt/PrintCommandQt.h"

#include "app/qt/BuiltInTexts.h"
#include "preview/qt/PreviewPages.h"

#include <QFile>

namespace quarnell {

void QtPrintCommandPlatform::writeBuiltInTexts(const AppState& state) {
    quarnell::writeBuiltInTexts(state);
}

CanvasPage QtPrintCommandPlatform::page() {
    return canvasPage(previewPaper(printer_));
}

std::string QtPrintCommandPlatform::writePdf(PreparedJob job, const std::string& path) {
    const PreviewPaper paper = previewPaper(printer_);
    const std::unique_ptr<PreviewPages> pages = previewPages(std::move(job), paper.layout);
    return writePreviewPdf(*pages, QFile::decodeName(path.c_str())).toLocal8Bit().toStdString();
}

}  // namespace quarnell
