#pragma once
// The printer object over QPrinter, QPainter and QPrinterInfo: the choice of
// the destination and the page drawn on.
//
// Positions are device pixels of the printable area of the page at the
// printer's resolution (QPrinter::HighResolution); fonts are in points. Texts
// are code page 437 bytes, drawn through the code page's glyph table.
#include "print/Printer.h"
#include "print/PrinterChoice.h"

#include <QFont>
#include <QPrinter>
#include <QString>

#include <memory>

class QPainter;

namespace quarnell {

class QtPrinter : public Printer, public PrinterChoice {
public:
    // The system's printers; the default printer is current. The printer list
    // is taken here, once, so that indexes stay valid for the whole run.
    QtPrinter();
    // Prints into the PDF file at pdfPath, on letter paper with a printable
    // area of 8 by 10.5 inches. The printer list and index work as for the
    // real printers (the spooler sends raw jobs to the chosen one), but the
    // drawing always goes into the PDF file.
    explicit QtPrinter(const QString& pdfPath);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    std::vector<std::string> printerNames() const override;
    int printerIndex() const override;
    // -1 (or any index outside the list) selects the system's default printer.
    void setPrinterIndex(int index) override;
    std::string currentPrinterName() const override;

    Orientation orientation() const override;
    void setOrientation(Orientation orientation) override;
    int pageWidth() const override;
    int pageHeight() const override;

    // Throws PrinterError when the printer cannot begin a document (no
    // printer, a PDF file that cannot be written). A document still open from
    // a job that failed midway is ended first.
    void beginDoc() override;
    // Throws PrinterError when the printer refuses the new sheet.
    void newPage() override;
    // Ends the document; for a real printer that hands it to CUPS, and throws
    // PrinterError (with the server's reason) when the server refuses it.
    void endDoc() override;
    // Qt cannot drop a document once begun (QPrinter::abort() is not
    // supported), so it is ended; for a real printer the job that made at the
    // server is then cancelled there, when it is still waiting or printing.
    void abortDoc() override;
    void setFont(const FontSpec& font) override;
    // Draws text with its top-left corner at (x, y); does nothing outside a document.
    void textOut(int x, int y, const std::string& text) override;

    // The underlying printer, for the set-up dialog and for the PDF tests.
    QPrinter& qprinter() { return printer_; }

private:
    void selectPrinter(const QString& name);
    bool printsThroughCups() const;
    std::string cupsQueue() const;  // the CUPS queue of the QPrinter's printer

    QPrinter printer_;
    std::unique_ptr<QPainter> painter_;  // open between beginDoc and endDoc
    std::vector<std::string> names_;     // the printer list, taken at construction
    bool pdf_ = false;
    QString pdfPath_;
    int index_ = -1;
    QString appliedName_;  // the QPrinter's printer as we last set it
    QFont font_;
};

}  // namespace quarnell
