#include "print/PreparedJob.h"

#include "io/TextFile.h"
#include "print/CanvasRenderer.h"
#include "print/PclRenderer.h"
#include "print/PrintModes.h"

namespace quarnell {

PreparedJob prepareCanvas(Printer& destination, const CanvasPage& page) {
    PreparedJob job;
    job.canvas = std::make_unique<CanvasSheets>(destination, page.width, page.height, page.dotsPerInch,
                                                destination.orientation());
    return job;
}

PreparedJob prepareJob(const std::string& prnPath, const std::string& pclPath, int printMode, bool legal,
                       bool duplex, Printer& destination, const CanvasPage& page) {
    if (isPclMode(printMode)) {
        PreparedJob job;
        job.raw = true;
        removeFileIfExists(pclPath);
        renderPclJob(prnPath, pclPath, layoutCode(printMode), legal, duplex);
        if (fileExists(pclPath)) {
            job.pcl = readAllBytes(pclPath);
            removeFile(pclPath);
        }
        return job;
    }
    PreparedJob job = prepareCanvas(destination, page);
    job.legalPaper = legal;
    printOnCanvas(*job.canvas, prnPath, layoutCode(printMode), job.legalPaper);
    return job;
}

}  // namespace quarnell
