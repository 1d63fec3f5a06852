// The jobs of the WIN modes draw on the GUI thread under a modal progress
// dialog: it counts the sheets, says when the job goes to the printer, and
// its Cancel stops the job at the next sheet.
#include "print/PrintFailure.h"
#include "print/qt/QtPrinter.h"
#include "tests/qt/print_ControllerRig.h"
#include "tests/qt/print_PagedReport.h"
#include "tests/qt/print_ProgressWatch.h"
#include "tests/qt/print_TestClock.h"
#include "tests/support/PdfText.h"

#include <QTemporaryDir>
#include <QtTest>

#include <string>

using namespace quarnell;

namespace {

constexpr int Pages = 5;

// The controller over any printer, in a fresh profile, WIN Portrait 9pt, with
// the paged report checked.
struct ProgressRig {
    template <class AnyPrinter>  // a Printer and PrinterChoice
    explicit ProgressRig(AnyPrinter& thePrinter) : choice(thePrinter), printer(thePrinter) {
        state.baseFolder = profile.baseFolder();
        state.print.mode = 0;
        profile.write("A01Tam", test::pagedReport(Pages));
        view.entries = {{"A01Tam", true}};
        controller.setClock(test::wednesdayAfternoon);
    }

    testing::TempProfile profile;
    AppState state;
    quarnell::testing::FakeMainView view{state};
    PrinterChoice& choice;
    Printer& printer;
    CupsSpooler spooler;
    TPrinterXForm form{choice, view.window()};
    PrintController controller{state, view, choice, printer, spooler, form, [](std::uint16_t) {}};
};

}  // namespace

class PrintProgressTest : public QObject {
    Q_OBJECT
private slots:
    void winJobCountsTheSheetsAndPrintsToPdf();
    void cancelStopsTheJobAtTheNextSheet();
    void cancelOnTheLastSheetStillCancels();
    void printCommandsDuringAJobAreIgnored();
    void currentViewPrintsUnderTheDialogToo();
};

void PrintProgressTest::winJobCountsTheSheetsAndPrintsToPdf() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    QtPrinter printer(pdf);
    ProgressRig rig(printer);
    const QString name = QString::fromStdString(printerLabel(printer.currentPrinterName()));
    {
        test::ProgressWatch watch;
        rig.controller.printButtonClick();
        QCOMPARE(watch.objectName, QStringLiteral("PrintProgress"));
        QVERIFY2(watch.sawLabelContaining(QStringLiteral("Printing on %1 ...").arg(name)),
                 qPrintable(watch.labels.join('|')));
        QVERIFY2(watch.sawLabelContaining(QStringLiteral("Sheet %1").arg(Pages)),
                 qPrintable(watch.labels.join('|')));
        // This printer keeps its PDF: there is no hand-over to show.
        QCOMPARE(watch.labels.back(), QStringLiteral("Printing on %1 ...\nSheet %2").arg(name).arg(Pages));
    }
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(rig.view.messages, std::vector<std::string>{});
    QCOMPARE(rig.view.printCounter, QStringLiteral("-OK-"));

    const std::vector<test::PdfPage> pages = test::readPdfText(pdf.toStdString());
    QCOMPARE(pages.size(), std::size_t{Pages});
    for (int k = 0; k < Pages; ++k) {
        std::string text;
        for (const test::PdfWord& word : pages[static_cast<std::size_t>(k)].words) text += word.text + " ";
        const std::string page = "PAGE " + std::to_string(k + 1) + " LINE ";
        QVERIFY2(text.find(page + "1 ") != std::string::npos, text.c_str());
        QVERIFY2(text.find(page + "6 ") != std::string::npos, text.c_str());
    }
}

void PrintProgressTest::cancelStopsTheJobAtTheNextSheet() {
    test::RecordingPrinter printer;
    printer.index = 1;  // "Laser"
    ProgressRig rig(printer);
    test::ProgressWatch watch(true);
    rig.controller.printButtonClick();

    QVERIFY(watch.cancelPressed);
    QCOMPARE(watch.labels.back(), QStringLiteral("Cancelling the job ..."));
    QCOMPARE(rig.view.messages, std::vector<std::string>{"The job for \"Laser\" was cancelled."});
    QCOMPARE(rig.view.printCounter, QStringLiteral("----"));
    // The first sheet was drawn; no second one was begun, and the document was
    // ended as one given up.
    QCOMPARE(printer.count(test::PrinterCall::Kind::NewPage), 0);
    QCOMPARE(printer.count(test::PrinterCall::Kind::EndDoc), 1);
    QCOMPARE(printer.aborts, 1);
    QVERIFY(!printer.inDocument());
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(!rig.profile.exists("Quarnell.PRN"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // The next job runs whole again.
    printer.clear();
    test::ProgressWatch again;
    rig.controller.printButtonClick();
    QCOMPARE(printer.count(test::PrinterCall::Kind::NewPage), Pages - 1);
    QCOMPARE(printer.aborts, 0);
    QCOMPARE(rig.view.printCounter, QStringLiteral("-OK-"));
}

void PrintProgressTest::currentViewPrintsUnderTheDialogToo() {
    test::RecordingPrinter printer;
    ProgressRig rig(printer);
    rig.state.currentViewPath = rig.profile.path("A01Tam");
    test::ProgressWatch watch;
    rig.controller.quickie();
    QCOMPARE(watch.objectName, QStringLiteral("PrintProgress"));
    QVERIFY2(watch.sawLabelContaining(QStringLiteral("Sheet %1").arg(Pages)),
             qPrintable(watch.labels.join('|')));
    QCOMPARE(printer.count(test::PrinterCall::Kind::NewPage), Pages - 1);
    QVERIFY(rig.view.messages.empty());
}

void PrintProgressTest::cancelOnTheLastSheetStillCancels() {
    test::RecordingPrinter printer;
    ProgressRig rig(printer);
    rig.profile.write("A01Tam", "ONE SHEET ONLY\r\nSECOND LINE\r\n");
    test::ProgressWatch watch(true);
    rig.controller.printButtonClick();
    QVERIFY(watch.cancelPressed);
    QCOMPARE(printer.count(test::PrinterCall::Kind::NewPage), 0);
    QCOMPARE(printer.aborts, 1);
    QCOMPARE(rig.view.messages, std::vector<std::string>{"The job for \"Office\" was cancelled."});
    QCOMPARE(rig.view.printCounter, QStringLiteral("----"));
}

void PrintProgressTest::printCommandsDuringAJobAreIgnored() {
    test::RecordingPrinter printer;
    ProgressRig rig(printer);
    test::ProgressWatch watch(false, [&] {
        rig.controller.printButtonClick();
        rig.controller.quickie();
        rig.controller.spinFontDblClick();
    });
    test::CountingSetup setup;
    rig.controller.setPrinterSetup(&setup);
    rig.controller.printButtonClick();
    QVERIFY(!watch.labels.isEmpty());
    QCOMPARE(printer.count(test::PrinterCall::Kind::BeginDoc), 1);
    QCOMPARE(printer.count(test::PrinterCall::Kind::NewPage), Pages - 1);
    QCOMPARE(setup.runs, 0);
    QCOMPARE(int{rig.state.printCount}, 1);
    QVERIFY(!rig.state.printJobRunning);
    QVERIFY(rig.view.messages.empty());
    QCOMPARE(rig.view.printCounter, QStringLiteral("-OK-"));
}

QTEST_MAIN(PrintProgressTest)
#include "print_jobprogress_test.moc"
