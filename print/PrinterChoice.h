#pragma once
// Which printer the jobs go to: the system's printer list, the chosen entry
// and the destination's name. Implemented in print/qt/QtPrinter over the
// print server's answers, asked in the background; tests use a recording
// implementation.
#include <string>
#include <vector>

namespace quarnell {

class PrinterChoice {
public:
    virtual ~PrinterChoice() = default;

    // Printers known to the system, in list order; index -1 means the system's
    // default printer. Empty until the print server has told the list; it
    // stays the same once told.
    virtual std::vector<std::string> printerNames() const = 0;
    // Whether the print server has told its printer list, and why not ("" while
    // it is being asked). askPrinterList asks again where it has not, without
    // waiting. By default the list is simply known.
    virtual bool printerListKnown() const { return true; }
    virtual std::string printerListProblem() const { return {}; }
    virtual void askPrinterList() {}
    // Waits until a question about the list has ended, a few seconds at most;
    // for the command line, which has no window to keep answering.
    virtual void waitForPrinterList() {}
    virtual int printerIndex() const = 0;
    virtual void setPrinterIndex(int index) = 0;
    // Name of the destination jobs go to now: the chosen printer, or the
    // system's default printer when none was chosen ("" when there is none or
    // it is not known yet: jobs then go to the print server's default).
    virtual std::string currentPrinterName() const = 0;
};

}  // namespace quarnell
