#pragma once
// A Printer that forwards the drawing to another one and shows the job's
// progress meanwhile, for the jobs drawn on the GUI thread (the canvas
// renderer, the schedule print): the window is busy while they draw, and this
// keeps it painting and lets the user stop the job.
//
// From beginDoc on, the job's progress dialog (JobProgress, objectName
// "PrintProgress" when this makes it) says "Printing on "NAME" ..." with the
// number of the sheet being drawn. Events are processed at every sheet.
// Cancel stops the job at the next sheet: newPage throws
// PrintCancelled("The job for "NAME" was cancelled."), and the endDoc that
// follows ends the target's document with abortDoc, so nothing is delivered.
#include "print/ForwardingPrinter.h"

#include <string>

namespace quarnell {

class JobProgress;

class ProgressPrinter : public ForwardingPrinter {
public:
    // target and progress must outlive this object; printerName is the
    // destination the texts name ("" = the default printer).
    ProgressPrinter(Printer& target, const std::string& printerName, JobProgress& progress);
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;

    // Begins the target's document, then shows the dialog.
    void beginDoc() override;
    // Throws PrintCancelled when the user cancelled the job.
    void newPage() override;
    // Ends the target's document. When the user cancelled (on the last sheet
    // too) the document is ended with the target's abortDoc and
    // PrintCancelled is thrown.
    void endDoc() override;
    // Ends the target's document with its abortDoc.
    void abortDoc() override;
    // Asks the target on a worker thread while the dialog says "Asking the
    // print server about NAME ...", so the window keeps answering.
    // Throws PrintCancelled when the user cancelled meanwhile.
    SpoolResult learnPage(const std::string& printerName) override;

private:
    void showSheet();

    JobProgress& progress_;
    std::string printerName_;
    std::string label_;  // the printer as the texts name it
    int sheets_ = 0;
};

}  // namespace quarnell
