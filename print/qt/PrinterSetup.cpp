#include "print/qt/PrinterSetup.h"

#include "print/qt/QtPrinter.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

#include <algorithm>

namespace quarnell {

void QtPrinterSetup::run(QWidget* parent) {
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
    if (dialog.exec() != QDialog::Accepted) return;
    printer_.paperChosen();
    // The printer chosen there becomes the current printer of both renderers.
    const std::string chosen = printer_.qprinter().printerName().toStdString();
    const std::vector<std::string> names = printer_.printerNames();
    const auto found = std::find(names.begin(), names.end(), chosen);
    if (found != names.end()) {
        const int index = static_cast<int>(found - names.begin());
        if (index != printer_.printerIndex()) printer_.setPrinterIndex(index);
    }
}

}  // namespace quarnell
