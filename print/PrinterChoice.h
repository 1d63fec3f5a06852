#pragma once
// Which printer the jobs go to: the system's printer list, the chosen entry
// and the destination's name. Implemented over QPrinterInfo in
// print/qt/QtPrinter; tests use a recording implementation.
#include <string>
#include <vector>

namespace quarnell {

class PrinterChoice {
public:
    virtual ~PrinterChoice() = default;

    // Printers known to the system, in list order; index -1 means the system's
    // default printer.
    virtual std::vector<std::string> printerNames() const = 0;
    virtual int printerIndex() const = 0;
    virtual void setPrinterIndex(int index) = 0;
    // Name of the destination jobs go to now: the chosen printer, or the
    // system's default printer when none was chosen ("" when there is none).
    virtual std::string currentPrinterName() const = 0;
};

}  // namespace quarnell
