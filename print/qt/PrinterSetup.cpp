#include "print/qt/PrinterSetup.h"

#include "print/PrintFailure.h"
#include "print/qt/JobProgress.h"
#include "print/qt/OffThread.h"
#include "print/qt/QtPrinter.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

namespace quarnell {

std::string QtPrinterSetup::run(QWidget* parent) {
    // The dialog itself asks the print server on the window's thread, and a
    // hung server would freeze the window: it opens only once the server has
    // just answered a bounded question (the current printer's paper), asked
    // off the window's thread.
    const std::string printer = printer_.currentPrinterName();
    SpoolResult page;
    {
        JobProgress progress(parent);
        progress.show(
            QStringLiteral("SetupProgress"),
            QString::fromStdString("Asking the print server about " + printerLabel(printer) + " ..."));
        runOffThread([&] { page = printer_.learnPage(printer); });
        if (progress.cancelled()) return {};
    }
    printer_.askPrinterList();
    if (!page.ok()) return spoolFailureText(page) + " \"Printer Setup\" needs the print server.";
    QPrintDialog dialog(&printer_.qprinter(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // A set-up dialog: its accept button keeps the settings, it prints nothing.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
        // The jobs honour the printer, its paper and the orientation only:
        // the dialog's copies, page range, reverse order, duplex and colour
        // settings would change nothing, so they are not offered.
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->standardButton(button) == QDialogButtonBox::NoButton) button->hide();
    }
    if (auto* output = dialog.findChild<QWidget*>(QStringLiteral("QPrintSettingsOutput"))) output->hide();
    if (dialog.exec() != QDialog::Accepted) return {};
    // The printer and paper chosen there become those of both renderers.
    printer_.setupAccepted();
    return {};
}

}  // namespace quarnell
