#pragma once
// A Printer that forwards every call to another one and shows the job's
// progress meanwhile, for the jobs drawn on the GUI thread through the printer
// driver (the canvas renderer, the schedule print): the window is busy while
// they draw, and this keeps it painting and lets the user stop the job.
//
// From beginDoc to endDoc a modal JobProgressDialog (objectName
// "PrintProgress") stands over parent: "Printing on "NAME" ..." with the
// number of the sheet being drawn, then "Sending the job to "NAME" ..." while
// the target hands the document over (CUPS may take its time). Events are
// processed at every sheet. Cancel stops the job at the next sheet: newPage
// throws PrintCancelled("The job for "NAME" was cancelled."), and the endDoc
// that follows ends the target's document with abortDoc.
#include "print/Printer.h"

#include <memory>
#include <string>

class QWidget;

namespace quarnell {

class JobProgressDialog;

class ProgressPrinter : public Printer {
public:
    // target and parent must outlive this object; printerName is the
    // destination the texts name ("" = the default printer).
    ProgressPrinter(Printer& target, const std::string& printerName, QWidget* parent);
    ~ProgressPrinter() override;
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;

    Orientation orientation() const override;
    void setOrientation(Orientation orientation) override;
    int pageWidth() const override;
    int pageHeight() const override;

    // Begins the target's document, then shows the dialog.
    void beginDoc() override;
    // Throws PrintCancelled when the user cancelled the job.
    void newPage() override;
    // Ends the target's document and closes the dialog, also when that throws.
    // When the user cancelled (on the last sheet too) the document is ended
    // with the target's abortDoc and PrintCancelled is thrown.
    void endDoc() override;
    // Ends the target's document with its abortDoc and closes the dialog.
    void abortDoc() override;
    void setFont(const FontSpec& font) override;
    void textOut(int x, int y, const std::string& text) override;
    std::string deliveryFile() const override;

    // Sheets begun in the current (or last) document.
    int sheets() const { return sheets_; }
    bool cancelled() const { return cancelled_; }

private:
    void showSheet();
    void finish(bool cancelled);  // ends (or aborts) the target's document, closes the dialog
    void pumpEvents();

    Printer& target_;
    QWidget* parent_;
    std::string printerName_;
    std::unique_ptr<JobProgressDialog> dialog_;  // open between beginDoc and endDoc
    std::string label_;                          // the printer as the texts name it
    int sheets_ = 0;
    bool cancelled_ = false;
};

}  // namespace quarnell
