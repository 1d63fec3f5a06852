#pragma once
// A print job rendered but not yet sent: the PCL stream of a raw mode, or the
// canvas calls of a WIN mode or the schedule. The preview shows it, Save as
// PDF and the command line's --pdf write it, and printing sends exactly it.
#include "print/CanvasSheets.h"

#include <memory>
#include <string>

namespace quarnell {

// The destination's printable area in portrait, device pixels, and its
// resolution: the page the canvas renderer lays out on.
struct CanvasPage {
    int width = 2400;
    int height = 3150;
    int dotsPerInch = 300;
};

struct PreparedJob {
    bool raw = false;  // a PCL mode: pcl holds the stream, canvas is empty
    std::string pcl;
    std::unique_ptr<CanvasSheets> canvas;
    bool legalPaper = false;  // the canvas renderer's finding from the paper (WIN modes)
};

// Renders the print file at prnPath in print mode 0-7 with the legal and
// duplex choices: a PCL mode writes pclPath, reads it back and removes it;
// a WIN mode draws on a CanvasSheets of page whose printer choice goes to
// destination. Throws FileError and PrinterError.
PreparedJob prepareJob(const std::string& prnPath, const std::string& pclPath, int printMode, bool legal,
                       bool duplex, Printer& destination, const CanvasPage& page);

// An empty canvas job on page, for drawing the schedule on.
PreparedJob prepareCanvas(Printer& destination, const CanvasPage& page);

}  // namespace quarnell
