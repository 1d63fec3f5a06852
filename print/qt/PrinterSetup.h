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

// The set-up dialog over a QtPrinter's QPrinter: the printer chosen there
// becomes the QtPrinter's current printer.
class QtPrinterSetup : public PrinterSetup {
public:
    explicit QtPrinterSetup(QtPrinter& printer) : printer_(printer) {}  // must outlive this
    void run(QWidget* parent) override;

private:
    QtPrinter& printer_;
};

}  // namespace quarnell
