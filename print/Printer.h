#pragma once
// The page the canvas renderer and the schedule print draw on. Implemented
// over QPrinter in print/qt/QtPrinter; tests use a recording implementation.
// Which printer jobs go to is a separate concern (print/PrinterChoice.h).
//
// Units: every position and size is in device pixels of the printable area
// (0,0 is its top-left corner). Fonts are in points. Texts are 8-bit bytes.
// Failures of the printer itself throw PrinterError; a job the user stopped
// throws PrintCancelled.
#include "print/RawSpooler.h"

#include <stdexcept>
#include <string>

namespace quarnell {

class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user cancelled the job while it was drawn; what() is the sentence for him.
class PrintCancelled : public PrinterError {
public:
    using PrinterError::PrinterError;
};

enum class Orientation { Portrait, Landscape };

// The resolution (dots per inch) for which the layouts' fixed distances in
// device pixels are given; see scaledPixels in print/LineStep.h.
inline constexpr int LayoutResolution = 300;

struct FontSpec {
    std::string name = "Courier New";
    int sizePoints = 12;
    bool bold = true;
    bool operator==(const FontSpec&) const = default;
};

class Printer {
public:
    virtual ~Printer() = default;

    virtual Orientation orientation() const = 0;
    virtual void setOrientation(Orientation orientation) = 0;
    virtual int pageWidth() const = 0;   // printable width, device pixels
    virtual int pageHeight() const = 0;  // printable height, device pixels
    // Device pixels per inch, the same across and down. A printer that does
    // not tell is taken to have LayoutResolution.
    virtual int resolution() const { return LayoutResolution; }

    virtual void beginDoc() = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    // Ends the open document of a job the user cancelled, so that it does not
    // print where the printer allows that. By default it is simply ended.
    virtual void abortDoc() { endDoc(); }
    virtual void setFont(const FontSpec& font) = 0;
    // Draws text with its top-left corner at (x, y).
    virtual void textOut(int x, int y, const std::string& text) = 0;

    // Asks the print server for the page of printerName ("" = the default
    // destination), which the sizes and documents use from then on unless
    // the user chose a paper. Blocks for a few seconds at most, so the window
    // calls it from a worker thread while it leaves the printer alone.
    // Ok, or why the page is not known, as the spooler would say it (the
    // server unreachable or silent, the destination missing). By default
    // there is nothing to ask.
    virtual SpoolResult learnPage(const std::string& printerName) {
        SpoolResult known;
        known.printer = printerName;
        return known;
    }

    // The PDF file the last ended document was written into, which the print
    // job then sends to the destination and removes. Empty (the default) when
    // the printer delivers its documents itself or keeps them.
    virtual std::string deliveryFile() const { return {}; }
};

}  // namespace quarnell
