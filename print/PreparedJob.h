#pragma once
// A print job rendered but not sent: the PCL stream of a raw mode, or the
// canvas calls of a WIN mode or the schedule. The preview shows it, Save as
// PDF and the command line's --pdf write it.
#include "io/SpillFile.h"
#include "print/CanvasSheets.h"
#include "print/PrintJob.h"

#include <memory>
#include <string>

namespace quarnell {

// The destination's printable area in portrait, device pixels, its
// resolution and its orientation now: the page the canvas renderer lays out on.
struct CanvasPage {
    int width = 2400;
    int height = 3150;
    int dotsPerInch = 300;
    Orientation orientation = Orientation::Portrait;
};

struct PreparedJob {
    bool raw = false;  // a PCL mode: pcl holds the stream, canvas is empty
    // The stream, kept in a temporary file of ours (empty when the job failed).
    std::unique_ptr<SpillFile> pcl;
    std::unique_ptr<CanvasSheets> canvas;
    // Printed when the job was rendered (NothingToPrint: nothing to show),
    // Failed with the message otherwise.
    PrintOutcome outcome;
};

// Runs request through runPrintJob exactly as its print command does, but
// keeps the job: a WIN mode draws on a CanvasSheets of page, a PCL stream is
// kept (copied piece by piece into a temporary file) instead of spooled. Nothing is counted or stored; the print files are
// removed as after any job. Never throws for a file or printer failure.
PreparedJob prepareJob(const PrintRequest& request, const CanvasPage& page);

// An empty canvas job on page, for drawing the schedule on.
PreparedJob prepareCanvas(const CanvasPage& page);

}  // namespace quarnell
