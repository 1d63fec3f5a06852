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
#include "print/Printer.h"

#include <string>

namespace quarnell {

class JobProgress;

class ProgressPrinter : public Printer {
public:
    // target and progress must outlive this object; printerName is the
    // destination the texts name ("" = the default printer).
    ProgressPrinter(Printer& target, const std::string& printerName, JobProgress& progress);
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;

    Orientation orientation() const override;
    void setOrientation(Orientation orientation) override;
    int pageWidth() const override;
    int pageHeight() const override;
    int resolution() const override;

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
    void setFont(const FontSpec& font) override;
    void textOut(int x, int y, const std::string& text) override;
    std::string deliveryFile() const override;

    // Sheets begun in the current (or last) document.
    int sheets() const { return sheets_; }
    bool aborted() const { return aborted_; }

private:
    void showSheet();

    Printer& target_;
    JobProgress& progress_;
    std::string printerName_;
    std::string label_;  // the printer as the texts name it
    int sheets_ = 0;
    bool aborted_ = false;
};

}  // namespace quarnell
