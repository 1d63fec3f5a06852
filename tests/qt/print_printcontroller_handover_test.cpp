// Every job leaves through our own spooler: a WIN job is drawn into a PDF of
// ours on the queue's paper and sent like a PCL job, under the one progress
// dialog. Against a private CUPS server whose queues capture every job: the
// pages that arrive, Cancel before and during the hand-over, a stopped
// server, a deleted queue and a killed server with their real reasons.
#include "print/PrintJob.h"
#include "print/cups/CupsSpooler.h"
#include "print/qt/JobProgress.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterSetup.h"
#include "print/qt/PrinterXForm.h"
#include "print/qt/QtPrinter.h"
#include "print/qt/SpoolProgress.h"
#include "tests/qt/print_PagedReport.h"
#include "tests/qt/print_ProgressWatch.h"
#include "tests/qt/print_TestClock.h"
#include "tests/support/FakeMainView.h"
#include "tests/support/CupsServer.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempProfile.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace quarnell;

namespace {

constexpr int Pages = 6;

// Jobs the queue has had, in any state; the states of them in job order.
std::vector<ipp_jstate_t> jobStates(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::pair<int, ipp_jstate_t>> found;
    for (int i = 0; i < count; ++i) found.emplace_back(jobs[i].id, jobs[i].state);
    cupsFreeJobs(count, jobs);
    std::sort(found.begin(), found.end());
    std::vector<ipp_jstate_t> states;
    for (const auto& job : found) states.push_back(job.second);
    return states;
}

// The documents of our own still in the temporary folder.
QStringList documentFiles() {
    return QDir(QDir::tempPath()).entryList({QStringLiteral("quarnell-*.pdf")}, QDir::Files);
}

// Clicks the Cancel button of the progress dialog standing now.
bool clickCancel() {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return false;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Cancel") && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

// The print commands over the real printer object and spooler, in a fresh
// profile, with the paged report checked and `queue` chosen.
struct HandOverRig {
    HandOverRig(const std::string& queue, int printMode, int silentLimitSeconds = 60)
        : spooler(silentLimitSeconds) {
        state.baseFolder = profile.baseFolder();
        state.print.mode = printMode;
        profile.write("A01Tam", test::pagedReport(Pages));
        view.entries = {{"A01Tam", true}};
        printer.waitForPrinterList();
        const std::vector<std::string> names = printer.printerNames();
        const auto found = std::find(names.begin(), names.end(), queue);
        printer.setPrinterIndex(found == names.end() ? -1 : static_cast<int>(found - names.begin()));
        controller.setClock(test::wednesdayAfternoon);
    }
    std::string message() const { return view.messages.empty() ? std::string() : view.messages.front(); }

    testing::TempProfile profile;
    AppState state;
    quarnell::testing::FakeMainView view{state};
    QtPrinter printer;
    CupsSpooler spooler;
    TPrinterXForm form{printer, view.window()};
    PrintController controller{state, view, printer, printer, spooler, form, [](std::uint16_t) {}};
};

}  // namespace

class HandOverTest : public QObject {
    Q_OBJECT
public:
    explicit HandOverTest(test::CupsServer& server) : server_(server) {}

private slots:
    void winJobArrivesAsPdfOnTheQueuesPaper();
    void cancelWhileDrawingSendsNothing();
    void stoppedServerKeepsTheWindowAndCancelWorks_data();
    void stoppedServerKeepsTheWindowAndCancelWorks();
    void stoppedServerIsGivenUpWithAMessage();
    void cancelDuringTheTransferLeavesACancelledJob();
    void deletedQueueGivesTheServersReason();
    void frozenServerLeavesTheStartAndTheDialogsAnswering();
    void killedServerGivesTheRealReason();  // last: the server is gone afterwards

private:
    test::CupsServer& server_;
};

// A letter queue gets letter pages, every line of the report on them, and no
// document file of ours stays behind.
void HandOverTest::winJobArrivesAsPdfOnTheQueuesPaper() {
    HandOverRig rig("letter", 0);
    rig.controller.printButtonClick();
    QVERIFY2(rig.view.messages.empty(), rig.message().c_str());
    QCOMPARE(rig.view.printCounter, QStringLiteral("-OK-"));
    QVERIFY2(server_.waitForJobs(), server_.errorLog().c_str());
    QCOMPARE(jobStates("letter").back(), IPP_JSTATE_COMPLETED);

    const std::string captured = server_.outputPath("letter");
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(captured)});
    QVERIFY(info.waitForFinished(30000));
    const QString pdfinfo = QString::fromLocal8Bit(info.readAllStandardOutput());
    QVERIFY2(pdfinfo.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts \\(letter\\)"))),
             qPrintable(pdfinfo));
    QVERIFY2(pdfinfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(Pages))),
             qPrintable(pdfinfo));
    const std::vector<test::PdfPage> pages = test::readPdfText(captured);
    for (int k = 0; k < Pages; ++k) {
        std::string text;
        for (const test::PdfWord& word : pages[static_cast<std::size_t>(k)].words) text += word.text + " ";
        for (int line = 1; line <= 6; ++line) {
            const std::string expected =
                "PAGE " + std::to_string(k + 1) + " LINE " + std::to_string(line) + " ";
            QVERIFY2(text.find(expected) != std::string::npos, text.c_str());
        }
    }
    QVERIFY2(documentFiles().isEmpty(), qPrintable(documentFiles().join(' ')));
}

// Cancel on the first sheet: the drawing stops, and the queue never hears of the job.
void HandOverTest::cancelWhileDrawingSendsNothing() {
    HandOverRig rig("letter", 0);
    const std::size_t before = jobStates("letter").size();
    test::ProgressWatch watch(true);
    rig.controller.printButtonClick();
    QVERIFY(watch.cancelPressed);
    QCOMPARE(watch.objectName, QStringLiteral("PrintProgress"));
    QCOMPARE(rig.message(), std::string("The job for \"letter\" was cancelled."));
    QVERIFY(server_.waitForJobs());
    QCOMPARE(jobStates("letter").size(), before);
    QVERIFY(documentFiles().isEmpty());
}

void HandOverTest::stoppedServerKeepsTheWindowAndCancelWorks_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("WIN Portrait 9pt") << 0;
    QTest::newRow("PCL Portrait 10pt") << 4;
}

// The server stops (SIGSTOP) as the job begins: the window goes on running
// (a timer keeps firing) under the dialog, Cancel ends the job within moments,
// and once the server runs again it has no job of ours.
void HandOverTest::stoppedServerKeepsTheWindowAndCancelWorks() {
    QFETCH(int, mode);
    HandOverRig rig("letter", mode);
    const std::size_t before = jobStates("letter").size();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    bool cancelled = false;
    int ticksAtCancel = 0;
    server_.freeze();
    QTimer::singleShot(1500, [&] {
        ticksAtCancel = ticks;
        cancelled = clickCancel();
    });
    QElapsedTimer clock;
    clock.start();
    rig.controller.printButtonClick();
    const qint64 took = clock.elapsed();
    server_.thaw();

    QVERIFY(cancelled);
    QVERIFY2(ticksAtCancel >= 10, qPrintable(QString::number(ticksAtCancel)));
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    QCOMPARE(rig.message(), std::string("The job for \"letter\" was cancelled."));
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(server_.waitForJobs());
    QCOMPARE(jobStates("letter").size(), before);
    QVERIFY(documentFiles().isEmpty());
}

// Without a Cancel the spooler gives the silent server up, and says so.
void HandOverTest::stoppedServerIsGivenUpWithAMessage() {
    HandOverRig rig("letter", 0, 2);
    server_.freeze();
    rig.controller.printButtonClick();
    server_.thaw();
    // A WIN job asks for the queue's paper first, a few seconds at most.
    QCOMPARE(rig.message(), "Cannot reach printer \"letter\": the print server \"" + server_.socketPath() +
                                "\" did not answer for 3 seconds.");
    QVERIFY(server_.waitForJobs());
    QVERIFY(documentFiles().isEmpty());
}

// Cancel while the document streams in: the server holds a cancelled job,
// and nothing of it reached the queue's device.
void HandOverTest::cancelDuringTheTransferLeavesACancelledJob() {
    const std::string path = QDir::tempPath().toStdString() + "/long.pcl";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string piece(CupsSpooler::PieceSize, 'x');
        for (int k = 0; k < 4096; ++k) out << piece;  // 64 MB
    }
    const std::string output = server_.outputOf("stream");
    CupsSpooler spooler;
    JobProgress progress(nullptr);
    bool arriving = false;
    bool cancelled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(server_.folder() + "/spool", ignored)) {
            const std::string name = entry.path().filename().string();
            if (!arriving && !name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
                arriving = true;
                server_.freeze();  // the transfer stays under way
                QTimer::singleShot(200, [&] {
                    cancelled = clickCancel();
                    QTimer::singleShot(200, [&] { server_.thaw(); });
                });
            }
        }
    });
    poll.start(1);
    const SpoolResult result = spoolWithProgress(spooler, "stream", path, DocumentFormat::Raw, progress);
    poll.stop();
    server_.thaw();
    std::filesystem::remove(path);

    QVERIFY(arriving);
    QVERIFY(cancelled);
    QVERIFY(result.status == SpoolResult::Status::Cancelled);
    QVERIFY(server_.waitForJobs());
    QCOMPARE(jobStates("stream").back(), IPP_JSTATE_CANCELED);
    QCOMPARE(server_.outputOf("stream"), output);
}

// A queue deleted since it was chosen: the server's own reason, not the
// "No such file or directory" of a file that was never the point.
void HandOverTest::deletedQueueGivesTheServersReason() {
    HandOverRig rig("doomed", 0);
    QCOMPARE(rig.printer.currentPrinterName(), std::string("doomed"));
    server_.removeQueue("doomed");
    rig.controller.printButtonClick();
    const std::string message = rig.message();
    QVERIFY2(message.rfind("There is no printer \"doomed\": ", 0) == 0, message.c_str());
    QVERIFY2(message.find("No such file") == std::string::npos, message.c_str());
    QVERIFY2(message.find("Success") == std::string::npos, message.c_str());
    QVERIFY2(message.size() > std::string("There is no printer \"doomed\": .").size(), message.c_str());
    QVERIFY(documentFiles().isEmpty());
}

// With the server stopped (SIGSTOP): the program starts and its window runs
// (the screenshot run shows it and closes it from its event loop), the
// printer object is made at once, the options dialog opens at once saying it
// asks, and Printer Setup says the server does not answer.
void HandOverTest::frozenServerLeavesTheStartAndTheDialogsAnswering() {
    testing::TempProfile profile;
    server_.freeze();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("USERPROFILE", QString::fromStdString(profile.profileFolder()).chopped(1));
    const QString shot = QString::fromStdString(profile.profileFolder() + "window.png");
    env.insert("QUARNELL_SCREENSHOT", shot);
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("QUARNELL_EXE"), {});
    const bool ended = program.waitForFinished(30000);
    if (!ended) program.kill();

    QtPrinter printer;
    TPrinterXForm form(printer);
    QString asking;
    bool shownAtOnce = false;
    QTimer::singleShot(0, [&] {
        shownAtOnce = QApplication::activeModalWidget() == &form;
        if (auto* status = form.findChild<QLabel*>(QStringLiteral("PrinterListStatus")))
            asking = status->text();
        form.reject();
    });
    form.exec();
    QtPrinterSetup setup(printer);
    const std::string problem = setup.run(nullptr);
    server_.thaw();

    QVERIFY2(ended && program.exitCode() == 0, program.readAllStandardError().constData());
    QVERIFY(QFile::exists(shot));
    QVERIFY(shownAtOnce);
    QCOMPARE(asking, QStringLiteral("Asking the print server for its printers ..."));
    QVERIFY2(problem.find("\"" + server_.socketPath() + "\" did not answer") != std::string::npos,
             problem.c_str());
}

void HandOverTest::killedServerGivesTheRealReason() {
    HandOverRig rig("letter", 0);
    server_.kill();
    rig.controller.printButtonClick();
    const std::string message = rig.message();
    QVERIFY2(message.rfind("Cannot reach printer \"letter\": the print server \"" + server_.socketPath() +
                               "\" does not answer (",
                           0) == 0,
             message.c_str());
    QVERIFY2(message.find("Success") == std::string::npos, message.c_str());
    QVERIFY(documentFiles().isEmpty());
}

int main(int argc, char** argv) {
    // The private server must be in place before Qt's CUPS plugin first asks.
    test::CupsServer server;
    server.addQueue("letter");
    server.addQueue("stream");
    server.addQueue("doomed");
    // A temporary folder of the test's own, so that the document files seen
    // there are this test's.
    const QString tmp = QString::fromStdString(server.folder()) + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HandOverTest test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "print_printcontroller_handover_test.moc"
