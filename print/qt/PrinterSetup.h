#pragma once
// The set-up dialog of the WIN modes, behind a small interface so that the
// print commands need not know which printer object stands behind it.
class QWidget;

namespace quarnell {

class QtPrinter;

class PrinterSetup {
public:
    virtual ~PrinterSetup() = default;
    // Shows the dialog modally over parent and applies what the user accepts.
    virtual void run(QWidget* parent) = 0;
};

// The set-up dialog "Printer Setup" over a QtPrinter's QPrinter: printer,
// paper and orientation, accepted with "OK". The printer chosen there becomes
// the QtPrinter's current printer, and the paper shown there is the paper
// printed on from then on.
class QtPrinterSetup : public PrinterSetup {
public:
    explicit QtPrinterSetup(QtPrinter& printer) : printer_(printer) {}  // must outlive this
    void run(QWidget* parent) override;

private:
    QtPrinter& printer_;
};

}  // namespace quarnell
