// A print server that takes the connection and never answers: the window
// keeps running under the progress dialog, Cancel ends the job, and the
// printer object, its dialogs and a job with no printer chosen never wait on
// the server: they say that it does not answer.
#include "tests/qt/print_ControllerRig.h"
#include "tests/qt/print_ProgressWatch.h"
#include "tests/support/SilentSocket.h"

#include "print/qt/QtPrinter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quarnell;

class HungServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cancelEndsTheJobOnASilentServer();
    void printerObjectAndOptionsNeverWait();
    void jobWithNoPrinterChosenNamesTheServer_data();
    void jobWithNoPrinterChosenNamesTheServer();
    void printerSetupSaysTheServerDoesNotAnswer();

private:
    std::unique_ptr<test::SilentSocket> silent_;
};

void HungServerTest::initTestCase() {
    silent_ = std::make_unique<test::SilentSocket>();
}

void HungServerTest::cancelEndsTheJobOnASilentServer() {
    test::ControllerRig rig;
    rig.state.print.mode = 7;  // PCL Landscape 6pt
    rig.view.entries = {{"A01Tam", true}};
    rig.profile.write("A01Tam", "TAMPA BAY DOWNS\r\n");
    rig.printer.names = {"Alpha"};
    rig.printer.index = 0;

    QString label;
    bool cancelClicked = false;
    bool stillShown = false;
    QString afterCancel;
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        label = dialog->labelText();
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Cancel")) {
                QTest::mouseClick(button, Qt::LeftButton);
                cancelClicked = true;
                // The dialog stays over the window until the spooler has given up.
                stillShown = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
                afterCancel = dialog->labelText();
            }
        }
    });
    rig.controller.printButtonClick();

    QVERIFY(cancelClicked);
    QVERIFY(stillShown);
    QCOMPARE(afterCancel, QStringLiteral("Cancelling the job ..."));
    QVERIFY2(label.contains(QStringLiteral("\"Alpha\"")), qPrintable(label));
    QCOMPARE(rig.view.messages.size(), std::size_t{1});
    QVERIFY2(rig.view.messages[0].find("cancelled") != std::string::npos, rig.view.messages[0].c_str());
    QVERIFY2(rig.view.messages[0].find("\"Alpha\"") != std::string::npos, rig.view.messages[0].c_str());
    QCOMPARE(rig.view.printCounter, QStringLiteral("----"));
    QCOMPARE(int{rig.state.printCount}, 0);
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(!rig.profile.exists("Quarnell.PRN") && !rig.profile.exists("Quarnell.PCL"));
}

// The printer object is made without a word to the server; the options
// dialog opens at once, says it is asking, and then that the server does not
// answer, while the window's timers go on firing all the while.
void HungServerTest::printerObjectAndOptionsNeverWait() {
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QtPrinter printer;
    QCOMPARE(printer.printerNames(), std::vector<std::string>{});
    QCOMPARE(printer.currentPrinterName(), std::string());  // jobs go to the server's default
    TPrinterXForm form(printer);
    auto* status = form.findChild<QLabel*>(QStringLiteral("PrinterListStatus"));
    QVERIFY(status != nullptr);
    QString asking;
    bool shownAtOnce = false;
    QTimer::singleShot(0, [&] {
        shownAtOnce = QApplication::activeModalWidget() == &form;
        asking = status->text();
    });
    // The answer comes within the bounded wait; meanwhile the window runs.
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (status->text().startsWith(QStringLiteral("No printer list: ")) || waited.elapsed() > 20000)
            form.reject();
    });
    look.start(50);
    const int before = ticks;
    form.exec();
    QVERIFY(shownAtOnce);
    QCOMPARE(asking, QStringLiteral("Asking the print server for its printers ..."));
    const QString said = status->text();
    QVERIFY2(said.contains(QString::fromStdString("\"" + silent_->path() + "\" did not answer")),
             qPrintable(said));
    QVERIFY2(ticks - before >= 20,
             qPrintable(QString::number(ticks - before)));  // a second of timer events at least
}

void HungServerTest::jobWithNoPrinterChosenNamesTheServer_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("WIN Portrait 9pt") << 0;
    QTest::newRow("PCL Portrait 10pt") << 4;
}

// PRINT with no printer chosen, the usual case: the progress dialog comes at
// once, the message names the server that does not answer, and the job is
// not counted.
void HungServerTest::jobWithNoPrinterChosenNamesTheServer() {
    QFETCH(int, mode);
    testing::TempProfile profile;
    AppState state;
    state.baseFolder = profile.baseFolder();
    state.print.mode = mode;
    profile.write("A01Tam", "TAMPA BAY DOWNS\r\n");
    testing::FakeMainView view(state);
    view.entries = {{"A01Tam", true}};
    QtPrinter printer;
    CupsSpooler spooler;
    TPrinterXForm form(printer, view.window());
    std::vector<std::uint16_t> stored;
    PrintController controller(state, view, printer, printer, spooler, form,
                               [&](std::uint16_t count) { stored.push_back(count); });
    test::ProgressWatch watch;
    controller.printButtonClick();
    QVERIFY(!watch.labels.isEmpty());
    QVERIFY2(watch.labels.front().contains(QStringLiteral("the default printer")),
             qPrintable(watch.labels.join('|')));
    QCOMPARE(view.messages.size(), std::size_t{1});
    const std::string& message = view.messages[0];
    QVERIFY2(message.rfind("Cannot reach the default printer: the print server \"" + silent_->path() + "\"",
                           0) == 0,
             message.c_str());
    QVERIFY2(message.find("did not answer") != std::string::npos, message.c_str());
    QVERIFY(stored.empty());
    QCOMPARE(int{state.printCount}, 0);
    QVERIFY(view.printButtonEnabled);
}

void HungServerTest::printerSetupSaysTheServerDoesNotAnswer() {
    QtPrinter printer;
    QtPrinterSetup setup(printer);
    test::ProgressWatch watch;
    const std::string problem = setup.run(nullptr);
    QVERIFY2(watch.sawLabelContaining(QStringLiteral("Asking the print server")),
             qPrintable(watch.labels.join('|')));
    QVERIFY2(problem.find("\"" + silent_->path() + "\" did not answer") != std::string::npos,
             problem.c_str());
    QVERIFY2(problem.find("\"Printer Setup\"") != std::string::npos, problem.c_str());
}

QTEST_MAIN(HungServerTest)
#include "print_printcontroller_hung_test.moc"
