// "PCL Printer Options": the printer list, OK applying the choice, a close
// without OK selecting the applied printer again, and the check boxes kept.
#include "DialogFakes.h"
#include "print/qt/PrinterXForm.h"
#include "tests/support/RecordingPrinter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

namespace {
QRadioButton* printerItem(QWidget* dialog, int index) {
    return dialog->findChild<QGroupBox*>("PrinterList")
        ->findChild<QRadioButton*>(QStringLiteral("PrinterList%1").arg(index));
}
// A printer list of names, index chosen.
void choose(test::RecordingPrinter& printer, std::vector<std::string> names, int index) {
    printer.names = std::move(names);
    printer.index = index;
}

void clickOk(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QPushButton*>("SelectOK"), Qt::LeftButton);
}
}  // namespace

class DialogsPrinterXTest : public QObject {
    Q_OBJECT

private slots:
    void listsThePrintersAndAppliesTheChoiceOnOkOnly() {
        test::RecordingPrinter printer;
        choose(printer, {"laser-one", "laser-two", "office"}, 0);
        TPrinterXForm form(printer);
        QCOMPARE(form.windowTitle(), QString("PCL Printer Options"));
        QCOMPARE(form.size(), QSize(500, 300));
        QCOMPARE(form.pos(), QPoint(302, 199));
        QCOMPARE(form.findChild<QGroupBox*>("PrinterList")->title(), QString("Available Printers"));
        QCOMPARE(printerItem(&form, 2)->text(), QString("office"));
        QVERIFY(printerItem(&form, 0)->isChecked());
        QCOMPARE(form.appliedPrinterIndex(), 0);
        QVERIFY(!form.legalChecked());
        QVERIFY(!form.duplexChecked());
        QCOMPARE(form.darknessIndex(), -1);

        // Another printer and Legal, closed by the title bar: the printer stays,
        // the check box counts.
        whenModal([](QWidget* dialog) {
            // The list has the dialog's own font, 11 px.
            QCOMPARE(dialog->findChild<QGroupBox*>("PrinterList")->font().pixelSize(), 11);
            QCOMPARE(printerItem(dialog, 2)->font().pixelSize(), 11);
            printerItem(dialog, 2)->click();
            dialog->findChild<QCheckBox*>("LegalBox")->click();
            dialog->close();
        });
        form.exec();
        QCOMPARE(printer.printerIndex(), 0);
        QCOMPARE(printer.setIndexCalls, 0);
        QCOMPARE(form.appliedPrinterIndex(), 0);
        QVERIFY(printerItem(&form, 0)->isChecked());
        QVERIFY(!printerItem(&form, 2)->isChecked());
        QVERIFY(form.legalChecked());

        whenModal([](QWidget* dialog) {
            QVERIFY(printerItem(dialog, 0)->isChecked());
            printerItem(dialog, 1)->click();
            dialog->findChild<QCheckBox*>("DuplexBox")->click();
            dialog->findChild<QRadioButton*>("DarknessExtraDark")->click();
            clickOk(dialog);
        });
        form.exec();
        QCOMPARE(printer.printerIndex(), 1);
        QCOMPARE(printer.currentPrinterName(), std::string("laser-two"));
        QCOMPARE(form.appliedPrinterIndex(), 1);
        QVERIFY(form.legalChecked());
        QVERIFY(form.duplexChecked());
        QCOMPARE(form.darknessIndex(), 3);
    }

    void theDefaultPrinterHasNoItemAndOkWithoutChoiceAppliesIt() {
        test::RecordingPrinter printer;
        choose(printer, {"laser-one", "laser&two"}, -1);
        TPrinterXForm form(printer);
        QVERIFY(printerItem(&form, 1)->shortcut().isEmpty());  // "&" is part of the name
        QVERIFY(!printerItem(&form, 0)->isChecked());
        QVERIFY(!printerItem(&form, 1)->isChecked());
        whenModal([](QWidget* dialog) {
            printerItem(dialog, 1)->click();
            dialog->close();
        });
        form.exec();
        QVERIFY(!printerItem(&form, 1)->isChecked());
        whenModal(clickOk);
        form.exec();
        QCOMPARE(printer.setIndexCalls, 1);
        QCOMPARE(printer.printerIndex(), -1);
        QCOMPARE(form.appliedPrinterIndex(), -1);
    }

    // Until the user chooses, the current printer is the system's default:
    // the dialog opens with it selected, and again after a close without OK.
    void opensWithTheCurrentPrinterSelected() {
        test::RecordingPrinter printer;
        choose(printer, {"laser-one", "office", "laser-two"}, -1);
        printer.defaultName = "office";
        TPrinterXForm form(printer);
        bool selected = false;
        whenModal([&](QWidget* dialog) {
            selected = printerItem(dialog, 1)->isChecked();
            printerItem(dialog, 2)->click();
            dialog->close();
        });
        form.exec();
        QVERIFY(selected);
        QCOMPARE(printer.setIndexCalls, 0);
        whenModal([&](QWidget* dialog) {
            selected = printerItem(dialog, 1)->isChecked();
            dialog->close();
        });
        form.exec();
        QVERIFY(selected);
        // The WIN modes' set-up dialog chose another printer meanwhile.
        printer.index = 2;
        whenModal([&](QWidget* dialog) {
            selected = printerItem(dialog, 2)->isChecked();
            clickOk(dialog);
        });
        form.exec();
        QVERIFY(selected);
        QCOMPARE(printer.printerIndex(), 2);
    }

    // The printer's own address: a wrong one is said and keeps the dialog
    // open, a right one is applied with OK, and a close by the title bar
    // undoes what was typed.
    void takesAPrintersOwnAddress() {
        test::RecordingPrinter printer;
        choose(printer, {"laser-one"}, 0);
        TPrinterXForm form(printer);
        QCOMPARE(form.printerAddress(), std::string());
        QString warning;
        bool stayedOpen = false;
        whenModal([&](QWidget* dialog) {
            auto* address = dialog->findChild<QLineEdit*>("PrinterAddress");
            QCOMPARE(address->geometry(), QRect(8, 188, 289, 22));
            address->setText("lpd://laser/queue");
            whenModal([&](QWidget* box) {
                warning = box->findChild<QLabel*>("qt_msgbox_label")->text();
                box->close();
            });
            clickOk(dialog);
            stayedOpen = dialog->isVisible();
            address->setText(" socket://192.0.2.7:9101 ");
            clickOk(dialog);
        });
        form.exec();
        QVERIFY(stayedOpen);
        QVERIFY2(warning.contains("\"lpd://laser/queue\"") && warning.contains("ipp://"),
                 qPrintable(warning));
        QCOMPARE(form.printerAddress(), std::string("socket://192.0.2.7:9101"));

        whenModal([](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("PrinterAddress")->setText("ipp://other/ipp/print");
            dialog->close();
        });
        form.exec();
        QCOMPARE(form.printerAddress(), std::string("socket://192.0.2.7:9101"));
        QCOMPARE(form.findChild<QLineEdit*>("PrinterAddress")->text(), QString("socket://192.0.2.7:9101"));

        // Emptied and OK: the jobs go to the printer of the list again.
        whenModal([](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("PrinterAddress")->clear();
            clickOk(dialog);
        });
        form.exec();
        QCOMPARE(form.printerAddress(), std::string());
    }
};

QTEST_MAIN(DialogsPrinterXTest)
#include "print_printerxform_test.moc"
