#pragma once
// The printer object: the choice of the destination, its page, and the
// document drawn for it.
//
// Nothing here waits for the print server. The printer list, the default
// destination and a destination's paper are asked on a worker thread
// (print/cups/PrinterDirectory), with a bounded wait; until the server has
// answered, the list is empty, jobs go to the server's default destination
// and the page is letter with quarter-inch margins. learnPage asks for a
// destination's paper (the window calls it from a worker thread).
//
// A document is never handed to the printer here: it is drawn into a PDF file
// of ours, on the destination's page size and printable area, and
// deliveryFile() names the finished file, which the print job sends through
// the spooler (print/cups) like every other job. So nothing half-drawn ever
// reaches a queue, and a hung server never blocks the drawing.
//
// Positions are device pixels of the printable area of the page at
// Resolution dots per inch; fonts are in points. Texts are code page 437
// bytes, drawn through the code page's glyph table.
#include "print/Printer.h"
#include "print/PrinterChoice.h"
#include "print/cups/PrinterDirectory.h"

#include <QFont>
#include <QPageLayout>
#include <QString>

#include <memory>
#include <mutex>

class QPainter;
class QPdfWriter;
class QPrinter;

namespace quarnell {

class ByteSink;
class DraftFile;
class SinkDevice;

class QtPrinter : public Printer, public PrinterChoice {
public:
    static constexpr int Resolution = 1200;

    // The system's printers; the default printer is current. Says nothing
    // to the print server: the first look at the list starts the question.
    // Documents go into a new file in the temporary folder each time (see
    // deliveryFile).
    QtPrinter();
    // Keeps every document in the PDF file at pdfPath, on letter paper with a
    // printable area of 8 by 10.5 inches, and delivers nothing. The printer
    // list and index work as for the real printers (the spooler sends raw
    // jobs to the chosen one).
    explicit QtPrinter(const QString& pdfPath);
    ~QtPrinter() override;  // removes a document file still here
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    std::vector<std::string> printerNames() const override;
    bool printerListKnown() const override;
    std::string printerListProblem() const override;
    void askPrinterList() override;
    void waitForPrinterList() override;
    int printerIndex() const override;
    // -1 (or any index outside the list) selects the system's default printer.
    void setPrinterIndex(int index) override;
    std::string currentPrinterName() const override;

    Orientation orientation() const override;
    void setOrientation(Orientation orientation) override;
    int pageWidth() const override;
    int pageHeight() const override;
    int resolution() const override { return Resolution; }
    SpoolResult learnPage(const std::string& printerName) override;

    // Throws PrinterError when no document can be begun (a PDF file that
    // cannot be written). A document still open from a job that failed
    // midway is dropped first.
    void beginDoc() override;
    // Throws PrinterError when the printer refuses the new sheet.
    void newPage() override;
    // Finishes the document's file; throws PrinterError when it cannot be written.
    void endDoc() override;
    // Drops the document: its file is removed and nothing is delivered.
    void abortDoc() override;
    void setFont(const FontSpec& font) override;
    // Draws text with its top-left corner at (x, y); does nothing outside a document.
    void textOut(int x, int y, const std::string& text) override;
    // The finished PDF of the last document ("" before, after abortDoc, and
    // for the PDF constructor, which keeps its file). Whoever sends it removes it.
    std::string deliveryFile() const override;

    // The page documents are drawn on now: paper, printable area, orientation.
    QPageLayout pageLayout() const;

    // The settings the set-up dialog shows and changes (its printer, paper,
    // orientation), made when first asked for: making it asks the print
    // server, so it is made only once the server has answered.
    QPrinter& qprinter();
    // The set-up dialog was accepted: its printer becomes the current one,
    // and its paper is the user's choice, kept from now on instead of each
    // destination's own.
    void setupAccepted();

private:
    void openDraft();
    void dropDocument();  // ends the painter and removes an unfinished file
    void dropDelivery();  // removes the last finished file, if it is still here
    // What failed while the document was written: the file and its folder, and why.
    std::string documentFailure() const;
    std::string learnedFor() const;

    mutable PrinterDirectory directory_;
    std::unique_ptr<QPrinter> setup_;         // the set-up dialog's settings
    std::unique_ptr<DraftFile> draft_;        // the file of the document being drawn
    std::unique_ptr<ByteSink> draftSink_;     // writes it
    std::unique_ptr<SinkDevice> device_;      // what the PDF writer writes to
    std::unique_ptr<DraftFile> delivered_;    // the finished file, held until the next document
    std::unique_ptr<QPdfWriter> document_;    // the PDF being drawn
    std::unique_ptr<QPainter> painter_;       // open between beginDoc and endDoc
    mutable std::vector<std::string> names_;  // the printer list, taken once told
    bool pdf_ = false;
    bool paperChosen_ = false;
    QPageLayout layout_;  // the chosen (or letter) paper and the orientation
    QString pdfPath_;
    QString delivery_;  // the finished file, until the next document
    int index_ = -1;
    std::string otherChosen_;  // a printer chosen in the set-up dialog that the list lacks
    mutable std::mutex learnedMutex_;
    std::string learnedFor_;  // the destination whose paper learnPage told last
    bool learned_ = false;
    QFont font_;
};

}  // namespace quarnell
