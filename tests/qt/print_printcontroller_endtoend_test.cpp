// The real main window printing a generated day: a PCL job chosen in the PCL
// printer options reaches a queue of a private CUPS server byte for byte, and
// a WIN-mode job printed to PDF shows the checked reports.
#include "state/InstallFiles.h"
#include "app/qt/MainForm.h"
#include "io/TextFile.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"
#include "print/cups/CupsSpooler.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterXForm.h"
#include "print/qt/QtPrinter.h"
#include "tests/qt/print_TestClock.h"
#include "tests/support/CupsServer.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempProfile.h"
#include "tools/sample/SampleDay.h"
#include "ui/qt/ReportListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

using namespace quarnell;

namespace {

test::CupsServer* server = nullptr;
QStringList messages;  // what the main window's message boxes said

std::string words(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    std::string out;
    while (in >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

bool plainAscii(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The started program: a generated day in a fresh profile, the main window
// after its start-up chain, and the print commands connected as the program
// entry connects them.
struct Program {
    explicit Program(std::unique_ptr<QtPrinter> thePrinter) : printer(std::move(thePrinter)) {
        SampleDayOptions day;
        day.reports = 12;
        day.seed = 5;
        writeSampleDayFile(profile.path("Data/Quarnell.DAT"), day);
        profile.write("Exec/Quarnell.CNT", "0041\r\n");
        state.env = Environment::capture();
        messages.clear();
        TMainForm::setMessageHook([](QWidget*, const QString& text) { messages << text; });
        form = std::make_unique<TMainForm>(state);
        printerXForm = std::make_unique<TPrinterXForm>(*printer, form.get());
        controller =
            std::make_unique<PrintController>(state, *form, *printer, *printer, spooler, *printerXForm);
        controller->setClock(test::wednesdayAfternoon);
        QObject::connect(form.get(), &TMainForm::printButtonClicked, controller.get(),
                         &PrintController::printButtonClick);
        QObject::connect(form.get(), &TMainForm::fontSelectClicked, controller.get(),
                         &PrintController::fontSelectClick);
        QObject::connect(form.get(), &TMainForm::spinFontClicked, controller.get(),
                         &PrintController::spinFontDblClick);
        form->show();
    }
    template <typename T>
    T* find(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    // Unchecks every report, then checks the rows given, in that order.
    void checkOnly(const std::vector<int>& rows) {
        QTest::mouseClick(find<QPushButton>("clearALL"), Qt::LeftButton);
        for (int row : rows) form->reportList()->item(row)->setCheckState(Qt::Checked);
    }
    // The rows of the first and the third report, the later one first: list
    // order is not check order, and the report between stays unchecked.
    std::vector<int> twoReports() const {
        std::vector<int> rows;
        const std::vector<ListEntry> entries = form->listEntries();
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            if (!entries[static_cast<std::size_t>(i)].text.empty()) rows.push_back(i);
        }
        if (rows.size() < 3) return rows;
        return {rows[2], rows[0]};
    }
    bool printFilesGone() const { return !profile.exists("Quarnell.PRN") && !profile.exists("Quarnell.PCL"); }

    testing::TempProfile profile;
    AppState state;
    std::unique_ptr<QtPrinter> printer;
    CupsSpooler spooler;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TPrinterXForm> printerXForm;
    std::unique_ptr<PrintController> controller;
};

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void pclJobReachesTheChosenQueue();
    void winJobPrintsTheCheckedReportsToPdf();
};

void EndToEndTest::pclJobReachesTheChosenQueue() {
    Program program(std::make_unique<QtPrinter>());
    QCOMPARE(program.form->completedSteps(), 14);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    program.printer->waitForPrinterList();  // asked in the background since the start
    const std::vector<std::string> names = program.printer->printerNames();
    QVERIFY(std::find(names.begin(), names.end(), "Alpha") != names.end());
    QVERIFY(std::find(names.begin(), names.end(), "Beta") != names.end());

    program.checkOnly(program.twoReports());
    program.find<QSpinBox>("FontSelect")->setValue(1);  // "PCL Portrait 6pt"
    QCOMPARE(program.state.print.mode, 6);
    QCOMPARE(program.find<QLabel>("SpinFont")->text().trimmed(), QStringLiteral("PCL Portrait 6pt"));

    // The PCL printer options: Beta, duplex; applied with OK.
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TPrinterXForm*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("PrinterList")) &&
                button->text() == QStringLiteral("Beta")) {
                button->setChecked(true);
                chosen = true;
            }
        }
        dialog->findChild<QCheckBox*>(QStringLiteral("DuplexBox"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SelectOK")), Qt::LeftButton);
    });
    QTest::mouseClick(program.find<QLabel>("SpinFont"), Qt::LeftButton);
    QVERIFY(chosen);
    QCOMPARE(program.printer->currentPrinterName(), std::string("Beta"));

    const std::vector<ListEntry> entries = program.form->listEntries();
    QTest::mouseClick(program.find<QPushButton>("PrintButton"), Qt::LeftButton);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QVERIFY2(server->waitForJobs(), server->errorLog().c_str());

    // What the job must have sent: the print file of job 0042, stamped by the clock.
    const std::string prn = program.profile.path("expected.PRN");
    const std::string pcl = program.profile.path("expected.PCL");
    writePrintFile(prn, program.state.baseFolder, entries, makeStamp(test::wednesdayAfternoon(), "0042"));
    QVERIFY(readAllBytes(prn).find("    3 14:03:09  0042\r\n") != std::string::npos);
    renderPclJob(prn, pcl, 'H', false, true);
    QCOMPARE(server->outputOf("Beta"), readAllBytes(pcl));
    QCOMPARE(server->outputOf("Alpha"), std::string());

    QCOMPARE(program.find<QLabel>("PrintCounter")->text(), QStringLiteral("-OK-"));
    QVERIFY(program.find<QPushButton>("PrintButton")->isEnabled());
    QCOMPARE(int{loadPrintCount(program.state.baseFolder)}, 42);
    QVERIFY(program.printFilesGone());
}

void EndToEndTest::winJobPrintsTheCheckedReportsToPdf() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    Program program(std::make_unique<QtPrinter>(pdf));
    QCOMPARE(program.form->completedSteps(), 14);
    const std::vector<int> rows = program.twoReports();
    program.checkOnly(rows);
    program.find<QSpinBox>("FontSelect")->setValue(7);  // "WIN Portrait 9pt"
    QCOMPARE(program.state.print.mode, 0);
    QTest::mouseClick(program.find<QPushButton>("PrintButton"), Qt::LeftButton);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(program.find<QLabel>("PrintCounter")->text(), QStringLiteral("-OK-"));
    QVERIFY(program.printFilesGone());

    std::string printed;
    for (const test::PdfPage& page : test::readPdfText(pdf.toStdString())) {
        for (const test::PdfWord& word : page.words) printed += word.text + " ";
    }
    // Each report's lines that no other report has: the checked ones are on
    // paper, the others are not.
    const std::vector<ListEntry> entries = program.form->listEntries();
    std::map<std::string, int> seen;
    std::map<std::string, std::vector<std::string>> linesOf;
    for (const ListEntry& entry : entries) {
        if (entry.text.empty()) continue;
        for (const std::string& line : readAllLines(program.profile.path(entry.text))) {
            if (!plainAscii(line) || words(line).empty()) continue;
            linesOf[entry.text].push_back(words(line));
            ++seen[words(line)];
        }
    }
    int checkedFound = 0;
    int uncheckedAbsent = 0;
    for (const ListEntry& entry : entries) {
        if (entry.text.empty()) continue;
        for (const std::string& line : linesOf[entry.text]) {
            if (seen[line] != 1) continue;
            const bool onPaper = printed.find(line) != std::string::npos;
            if (entry.checked) {
                QVERIFY2(onPaper, line.c_str());
                ++checkedFound;
            } else {
                QVERIFY2(!onPaper, line.c_str());
                ++uncheckedAbsent;
            }
        }
    }
    QCOMPARE(rows.size(), std::size_t{2});
    QVERIFY(checkedFound >= 2);
    QVERIFY(uncheckedAbsent >= 1);
    QVERIFY(printed.find("ID: 0000 3 14:03:09 0042") != std::string::npos);
}

int main(int argc, char** argv) {
    // The private server comes first, so that the printer list holds its queues.
    test::CupsServer cups;
    cups.addQueue("Alpha");
    cups.addQueue("Beta");
    server = &cups;
    QApplication app(argc, argv);
    EndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_printcontroller_endtoend_test.moc"
