#pragma once
// A Printer (and PrinterChoice) for tests that records every call in order,
// with a configurable printable page size, printer list and printer index.
// Throws nothing unless told to (failOnBeginDoc). Given a deliveryPath, it
// stands for a printer that writes its documents into a file: endDoc writes
// the drawn texts there, one line each, and deliveryFile() names it.
#include "print/Printer.h"
#include "print/PrinterChoice.h"

#include <string>
#include <vector>

namespace quarnell::test {

struct PrinterCall {
    enum class Kind { SetOrientation, BeginDoc, NewPage, EndDoc, SetFont, TextOut };
    Kind kind = Kind::BeginDoc;
    Orientation orientation = Orientation::Portrait;  // SetOrientation
    FontSpec font;                                    // SetFont
    int x = 0, y = 0;                                 // TextOut
    std::string text;                                 // TextOut
    bool operator==(const PrinterCall&) const = default;
};

// One TextOut with the font in effect when it was drawn and the sheet it is on
// (0-based: the number of NewPage calls before it within its document).
struct DrawnText {
    int x = 0, y = 0;
    std::string text;
    FontSpec font;
    int sheet = 0;
    bool operator==(const DrawnText&) const = default;
};

class RecordingPrinter : public Printer, public PrinterChoice {
public:
    // Page size in device pixels of the printable area, given for portrait;
    // landscape swaps width and height.
    RecordingPrinter(int portraitWidth = 2400, int portraitHeight = 3150);

    std::vector<std::string> printerNames() const override { return names; }
    int printerIndex() const override { return index; }
    void setPrinterIndex(int i) override {
        index = i;
        ++setIndexCalls;
    }
    std::string currentPrinterName() const override;

    Orientation orientation() const override { return orientation_; }
    void setOrientation(Orientation o) override;
    int pageWidth() const override;
    int pageHeight() const override;
    int resolution() const override { return dpi; }

    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    // Counted in aborts, recorded as the EndDoc it is.
    void abortDoc() override {
        ++aborts;
        endDoc();
    }
    void setFont(const FontSpec& font) override;
    void textOut(int x, int y, const std::string& text) override;
    std::string deliveryFile() const override { return deliveryPath; }
    // Records the question and answers pageAnswer (Ok unless set).
    SpoolResult learnPage(const std::string& printerName) override {
        pagesAsked.push_back(printerName);
        SpoolResult answer = pageAnswer;
        answer.printer = printerName;
        return answer;
    }

    // Configuration, free to change between calls.
    int portraitWidth;
    int portraitHeight;
    int dpi = LayoutResolution;  // device pixels per inch
    std::vector<std::string> names{"Office", "Laser"};
    int index = -1;
    std::string defaultName = "Office";
    bool failOnBeginDoc = false;  // beginDoc throws PrinterError
    std::string deliveryPath;     // "" = the printer delivers its documents itself
    SpoolResult pageAnswer;       // what learnPage answers

    // What was recorded.
    std::vector<PrinterCall> calls;
    int aborts = 0;                       // abortDoc calls
    int setIndexCalls = 0;                // setPrinterIndex calls
    std::vector<std::string> pagesAsked;  // learnPage calls
    std::vector<DrawnText> texts() const;
    int count(PrinterCall::Kind kind) const;
    bool inDocument() const { return inDoc_; }
    void clear() {
        calls.clear();
        aborts = 0;
    }

private:
    Orientation orientation_ = Orientation::Portrait;
    bool inDoc_ = false;
};

}  // namespace quarnell::test
