// PCL jobs through the raw spooler of a private CUPS server: what reaches the
// queue, a job that cannot be delivered, and a job the user gives up on.
#include "io/TextFile.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"
#include "print/cups/CupsSpooler.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterXForm.h"
#include "tests/qt/print_ControllerRig.h"
#include "tests/support/FakeMainView.h"
#include "tests/support/CupsServer.h"
#include "tests/support/NetworkPrinters.h"
#include "tests/qt/DialogFakes.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/TempProfile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

using namespace quarnell;

namespace {

// Has "ID: " at position 20, where a job of checked reports is stamped; the view print must leave
// it as it is.
const std::string IdLine = "Tampa Bay Downs    ID: 1234 old stamp text";

// A server that never answers: the job ends only when it is cancelled.
class HangingSpooler : public RawSpooler {
public:
    // Looks at the cancel flag every 10 ms, for 2000 rounds or at least 20 seconds, and then gives
    // up with WriteFailed, so a cancel that never arrives fails the test instead of hanging it. A
    // null flag means that the job cannot be cancelled.
    SpoolResult spoolFile(const std::string& printerName, const std::string&, DocumentFormat,
                          const std::atomic<bool>* cancel) override {
        SpoolResult result;
        result.printer = printerName;
        for (int i = 0; i < 2000; ++i) {
            if (cancel != nullptr && cancel->load()) {
                sawCancel = true;
                result.status = SpoolResult::Status::Cancelled;
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        result.status = SpoolResult::Status::WriteFailed;
        result.reason = "timed out";
        return result;
    }
    // Atomic because spoolFile blocks its thread without running events, while the window has to
    // go on handling the key that cancels it.
    std::atomic<bool> sawCancel{false};
};

// Has one checked report and a PCL mode ready, so that a click on print goes to the given spooler.
// The rig is handed the spooler by reference, so the tests declare the spooler first and it
// outlives the rig. The index counts from 0 in names.
struct SpoolRig : test::ControllerRig {
    explicit SpoolRig(RawSpooler& spooler, std::vector<std::string> names, int index)
        : ControllerRig(spooler) {
        printer.names = std::move(names);
        printer.index = index;
        profile.write("A01Tam", "TAMPA BAY DOWNS\r\n" + IdLine + "\r\n");
        view.entries = {{"A01Tam", true}};
        state.print.mode = 6;  // PCL Portrait 6pt
    }
};

}  // namespace

// All tests share one server, so the output of a queue lasts from one test to the next. A new test
// that prints to Beta would upset currentViewGoesRawWithTheFlagsAsTheyStand, which expects a
// single job there.
class PrintSpoolTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void currentViewGoesRawWithTheFlagsAsTheyStand();
    void undeliveredJobIsReported_data();
    void undeliveredJobIsReported();
    void cancelEndsAJobThatHangs();
    void pclGoesToThePrintersOwnAddress();

private:
    std::unique_ptr<test::CupsServer> server_;
};

// QtTest runs this once before the first test. Alpha and Beta take jobs; Closed is a known queue
// that refuses them, unlike "Gone", which is never added.
void PrintSpoolTest::initTestCase() {
    server_ = std::make_unique<test::CupsServer>();
    server_->addQueue("Alpha");
    server_->addQueue("Beta");
    server_->addQueue("Closed");
    server_->rejectJobs("Closed");
}

void PrintSpoolTest::cleanupTestCase() {
    server_.reset();
}

void PrintSpoolTest::currentViewGoesRawWithTheFlagsAsTheyStand() {
    CupsSpooler spooler;
    SpoolRig rig(spooler, {"Alpha", "Beta"}, 1);
    rig.profile.write("Help/E-Report.HLP", "HELP ON THE E REPORT\r\n" + IdLine + "\r\n");
    rig.state.currentViewPath = rig.profile.path("Help/E-Report.HLP");
    // Legal is checked but not yet taken over: no mode change, no print job since.
    rig.form.findChild<QCheckBox*>(QStringLiteral("LegalBox"))->setChecked(true);
    // The box and the state now disagree, and the job must follow the state: quickie does not take
    // over the boxes as a mode change does.
    rig.state.print.legal = false;
    rig.controller.quickie();
    QVERIFY(rig.view.messages.empty());
    // The server writes its output after it has accepted the job, so reading it without this wait
    // could find it missing or half written.
    QVERIFY2(server_->waitForJobs(), server_->errorLog().c_str());

    const std::string prn = rig.profile.path("expected.PRN");
    const std::string pcl = rig.profile.path("expected.PCL");
    // The expected bytes come from the same two steps run directly, under other names than the
    // job's own files. 'H' is the layout letter of mode 6, and legal stays off although its box is
    // checked.
    writeViewPrintFile(prn, rig.state.currentViewPath);
    renderPclJob(prn, pcl, 'H', false, false);
    QCOMPARE(server_->outputOf("Beta"), readAllBytes(pcl));
    QCOMPARE(int{rig.state.printCount}, 0);
    QVERIFY(rig.stored.empty());
    QVERIFY(rig.printFilesGone());
}

void PrintSpoolTest::undeliveredJobIsReported_data() {
    QTest::addColumn<QString>("printer");
    QTest::newRow("printer removed since it was chosen") << "Gone";
    QTest::newRow("queue refusing jobs") << "Closed";
}

void PrintSpoolTest::undeliveredJobIsReported() {
    QFETCH(QString, printer);
    CupsSpooler spooler;
    SpoolRig rig(spooler, {"Alpha", printer.toStdString()}, 1);
    rig.controller.printButtonClick();

    QCOMPARE(rig.view.messages.size(), std::size_t{1});
    const std::string& message = rig.view.messages[0];
    const std::string name = printer.toStdString();
    QVERIFY2(message.find("\"" + name + "\"") != std::string::npos, message.c_str());
    // The message must be over 20 characters longer than the name: more than 24 for "Gone" and
    // more than 26 for "Closed".
    QVERIFY2(message.size() > name.size() + 20, message.c_str());  // and the reason
    // A job that was tried and failed shows dashes, not "-OK-".
    QCOMPARE(rig.view.printCounter, QStringLiteral("----"));
    QCOMPARE(int{rig.state.printCount}, 0);  // not handed over: not counted
    QVERIFY(rig.stored.empty());
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(rig.printFilesGone());
}

void PrintSpoolTest::cancelEndsAJobThatHangs() {
    HangingSpooler spooler;
    SpoolRig rig(spooler, {"Alpha", "Beta"}, 0);
    QString dialogName;
    bool buttonDisabledMeanwhile = false;
    // Set up before the click, because printButtonClick returns only when the job is over. If no
    // progress dialog is up after 100 ms, nothing is cancelled and the name check below fails.
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        dialogName = dialog->objectName();
        // Has to be read here, during the job: the button is enabled again by the time the click
        // returns.
        buttonDisabledMeanwhile = !rig.view.printButtonEnabled;
        // Escape only asks for the cancel; the dialog waits for the spooler.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    rig.controller.printButtonClick();

    QCOMPARE(dialogName, QStringLiteral("SpoolProgress"));
    QVERIFY(buttonDisabledMeanwhile);
    QVERIFY(spooler.sawCancel);
    QCOMPARE(rig.view.messages.size(), std::size_t{1});
    QVERIFY2(rig.view.messages[0].find("\"Alpha\" was cancelled.") != std::string::npos,
             rig.view.messages[0].c_str());
    QVERIFY(rig.view.printCounter != QStringLiteral("-OK-"));
    QCOMPARE(int{rig.state.printCount}, 0);
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(rig.printFilesGone());
    // The progress dialog must not outlive the job, or it would go on blocking the window.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// With an address in the PCL options, the raw job goes straight to that
// printer, byte for byte; the queue chosen in the list gets nothing.
void PrintSpoolTest::pclGoesToThePrintersOwnAddress() {
    test::SocketPrinter socketPrinter;
    CupsSpooler spooler;
    SpoolRig rig(spooler, {"Alpha", "Beta"}, 0);
    // Arranged before exec, which blocks. The address counts only once the form is accepted, so
    // the test presses its OK button.
    testing::whenModal([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("PrinterAddress"))
            ->setText(QString::fromStdString(socketPrinter.uri()));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SelectOK")), Qt::LeftButton);
    });
    rig.form.exec();
    rig.profile.write("Help/A-Report.HLP", "HELP ON THE A REPORT\r\n" + IdLine + "\r\n");
    rig.state.currentViewPath = rig.profile.path("Help/A-Report.HLP");
    // Earlier tests may have printed to Alpha on the shared server, so its output is compared with
    // this and not with nothing.
    const std::string before = server_->outputOf("Alpha");
    rig.controller.quickie();
    // The message argument can be evaluated even when the check passes, so messages[0] must not be
    // touched while the list is empty.
    QVERIFY2(rig.view.messages.empty(), rig.view.messages.empty() ? "" : rig.view.messages[0].c_str());

    const std::string prn = rig.profile.path("expected.PRN");
    const std::string pcl = rig.profile.path("expected.PCL");
    writeViewPrintFile(prn, rig.state.currentViewPath);
    renderPclJob(prn, pcl, 'H', false, false);
    QCOMPARE(socketPrinter.lastJob(), readAllBytes(pcl));
    // Lets any job that did go to the queue finish first; otherwise a stray one could still be on
    // its way when Alpha is compared.
    QVERIFY2(server_->waitForJobs(), server_->errorLog().c_str());
    QCOMPARE(server_->outputOf("Alpha"), before);
    QVERIFY(rig.printFilesGone());
}

QTEST_MAIN(PrintSpoolTest)
#include "print_printcontroller_spool_test.moc"
