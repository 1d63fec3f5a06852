#pragma once
// The set-up dialog of the WIN modes, behind a small interface so that the
// print commands need not know which printer object stands behind it.
#include <string>

class QWidget;

namespace quarnell {

class QtPrinter;

class PrinterSetup {
public:
    virtual ~PrinterSetup() = default;
    // Shows the dialog modally over parent and applies what the user accepts.
    // Returns "" or why the dialog could not be shown, for the user.
    virtual std::string run(QWidget* parent) = 0;
};

// The set-up dialog "Printer Setup" over a QtPrinter's QPrinter: printer,
// paper and orientation, accepted with "OK". The printer chosen there becomes
// the QtPrinter's current printer, and the paper shown there is the paper
// printed on from then on. It opens only when the print server has just
// answered (asked off the window's thread, a few seconds at most, under a
// progress dialog); otherwise run says that the server does not answer.
class QtPrinterSetup : public PrinterSetup {
public:
    explicit QtPrinterSetup(QtPrinter& printer) : printer_(printer) {}  // must outlive this
    std::string run(QWidget* parent) override;

private:
    QtPrinter& printer_;
};

}  // namespace quarnell
