#pragma once
// The platform of `Quarnell --print`: the system's printers through QtPrinter,
// the system's spooler, the built-in texts from the program's resources and the
// PDF writer of the preview. Needs a QGuiApplication (the offscreen platform
// will do); shows no window.
#include "app/PrintCommand.h"
#include "print/qt/QtPrinter.h"
#include "print/qt/SystemSpooler.h"

namespace quarnell {

class QtPrintCommandPlatform : public PrintCommandPlatform {
public:
    void writeBuiltInTexts(const AppState& state) override;
    PrinterChoice& choice() override { return printer_; }
    Printer& canvas() override { return printer_; }
    RawSpooler& spooler() override { return spooler_; }
    CanvasPage page(bool legal) override;
    std::string writePdf(PreparedJob job, const std::string& path, bool legal) override;
    PrintOutcome drawPdf(const std::string& path, bool legal,
                         const std::function<PrintOutcome(Printer&)>& draw) override;

private:
    QtPrinter printer_;
    SystemSpooler spooler_;
};

}  // namespace quarnell
