#pragma once
// "PCL Printer Options": the printer that receives the raw PCL jobs (and that
// the canvas renderer draws on), and the legal-paper and duplex options.
// Created once at start; its controls keep their state for the whole run.
#include "print/PrinterChoice.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QHideEvent;
class QLabel;
class QShowEvent;
class QTimer;

namespace Ui {
class TPrinterXForm;
}

namespace quarnell {

class TPrinterXForm : public QDialog {
    Q_OBJECT
public:
    // Lists printer.printerNames() once, as soon as the print server has told
    // them (until then, and when it does not answer, a line in the list says
    // so; each opening asks a server that did not answer again), and selects
    // printer.printerIndex(). The dialog never waits for the server. The
    // printer must outlive the dialog.
    explicit TPrinterXForm(PrinterChoice& printer, QWidget* parent = nullptr);
    ~TPrinterXForm() override;

    bool legalChecked() const;
    bool duplexChecked() const;
    // The list index last applied with OK (-1: the system's default printer).
    int appliedPrinterIndex() const;
    // The printer's own address (ipp://, ipps:// or socket://) last applied
    // with OK, "" when the jobs go to the printer of the list. When set, the
    // raw PCL jobs go straight to that printer; the canvas modes keep the
    // printer of the list.
    std::string printerAddress() const;

    // The "Darkness" choice, 0-3 ("Light" .. "ExtraDark"), -1 when none. Shown
    // and kept for the run only; nothing reads it.
    int darknessIndex() const;

    // The landscape PCL layout has no duplex command: there the Duplex box is
    // not offered (hidden; its state is kept for the portrait modes).
    void setDuplexOffered(bool offered);

    // Every close (OK or the title bar) selects the applied printer again.
    void done(int result) override;

protected:
    // Each opening shows the current printer selected: the one chosen, or
    // the system's default printer until one is.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void selectOkClick();

private:
    void fillPrinterList();
    int currentPrinterItem() const;  // -1 when the current printer is not listed
    PrinterChoice& printer_;
    std::unique_ptr<Ui::TPrinterXForm> ui_;
    QButtonGroup* printerGroup_ = nullptr;   // ids = printer list indexes
    QButtonGroup* darknessGroup_ = nullptr;  // ids 0-3
    int appliedPrinterIndex_ = -1;
    QString appliedAddress_;
    QLabel* listStatus_ = nullptr;  // "Asking the print server ..." and the like
    QTimer* listPoll_ = nullptr;    // looks for the server's answer while shown
};

}  // namespace quarnell
