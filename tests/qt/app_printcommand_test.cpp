// `Quarnell --print` run as a program on a generated day, against a private
// CUPS server: it sends what PRINT in the window sends for the same day and
// settings, --pdf writes every printed line as text, and a missing printer or
// a running copy ends it with a message and a non-zero status.
#include "state/InstallFiles.h"
#include "app/InstanceLock.h"
#include "app/qt/ProgramWindows.h"
#include "app/qt/MainForm.h"
#include "io/TextFile.h"
#include "print/cups/CupsSpooler.h"
#include "print/qt/QtPrinter.h"
#include "schedule/SchedulePrint.h"
#include "tests/support/CupsServer.h"
#include "tests/support/NetworkPrinters.h"
#include "tests/support/PlantedEntry.h"
#include "tests/support/PrintedText.h"
#include "tests/support/SilentSocket.h"
#include "tests/support/TempProfile.h"
#include "tools/sample/SampleDay.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quarnell;
using quarnell::testing::TempProfile;

namespace {

test::CupsServer* server = nullptr;

// A generated day and settings in print mode `mode`, job count 41.
void writeDay(const TempProfile& profile, int mode) {
    SampleDayOptions day;
    day.reports = 6;
    day.seed = 23;
    writeSampleDayFile(profile.path("Data/Quarnell.DAT"), day);
    profile.write("Exec/Quarnell.CNT", "0041\r\n");
    profile.write("Exec/Quarnell.OPT",
                  "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n" + std::to_string(mode) + "7\r\n");
}

struct Run {
    int status = -1;
    QString err;
};

Run runCommand(const TempProfile& profile, const QStringList& args, int waitMs = 120000,
               const QList<std::pair<QString, QString>>& extraEnv = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : extraEnv) env.insert(name, value);
    env.insert("USERPROFILE", QString::fromStdString(profile.profileFolder()).chopped(1));
    env.remove("QT_QPA_PLATFORM");  // the command needs no display of its own choosing
    env.remove("DISPLAY");
    env.remove("XDG_RUNTIME_DIR");  // as from cron: Qt's notes about that stay off stderr
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("QUARNELL_EXE"), args);
    Run run;
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The text of the default-checked reports as the window lists them (see plainRuns).
std::vector<std::string> printedLines(const TempProfile& profile) {
    AppState state;
    state.env = Environment::capture();
    TMainForm form(state);
    std::vector<std::string> lines;
    for (const ListEntry& entry : form.listEntries()) {
        if (!entry.checked || entry.text.empty()) continue;
        for (const std::string& line : readAllLines(profile.path(entry.text)))
            for (const std::string& run : test::plainRuns(line)) lines.push_back(run);
    }
    return lines;
}

}  // namespace

class CliPrintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printSendsWhatPrintInTheWindowSends();
    void pdfHoldsEveryPrintedLine_data();
    void pdfHoldsEveryPrintedLine();
    void scheduleToPdf();
    void missingPrinterIsNamed_data();
    void missingPrinterIsNamed();
    void stoppedPrintServerIsNamed();
    void pdfAtALinkReplacesTheLink();
    void printsToAPrintersOwnAddress();
    void refusesBesideARunningCopy();
    void lockNameHeldByANonFile_data();
    void lockNameHeldByANonFile();
    void noDayFileIsNamed();
    void usageErrors();
    void silentServerIsNamedAndNeverHoldsThePdf();
};

void CliPrintTest::initTestCase() {
    if (qEnvironmentVariable("QUARNELL_EXE").isEmpty()) QSKIP("QUARNELL_EXE is not set");
}

void CliPrintTest::printSendsWhatPrintInTheWindowSends() {
    // The command line, to Alpha.
    TempProfile cli;
    writeDay(cli, 6);  // "PCL Portrait 6pt"
    const Run run = runCommand(cli, {"--print", "--printer", "Alpha"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    QVERIFY2(server->waitForJobs(), server->errorLog().c_str());
    const std::string sent = server->outputOf("Alpha");
    QVERIFY(std::count(sent.begin(), sent.end(), '\x0C') >= 2);
    QCOMPARE(int{loadPrintCount(cli.baseFolder())}, 42);
    QVERIFY(cli.exists("Quarnell.TXT") && !cli.exists("Quarnell.PRN") && !cli.exists("Quarnell.PCL"));
    QVERIFY(readAllBytes(cli.path("Quarnell.TXT")).find("ID: ") != std::string::npos);  // joined back

    // The window on the same day and settings, PRINT to the default printer Beta.
    std::string windowSent;
    {
        TempProfile window;
        writeDay(window, 6);
        AppState state;
        state.env = Environment::capture();
        QStringList messages;
        TMainForm::setMessageHook([&](QWidget*, const QString& text) { messages << text; });
        TMainForm form(state);
        QtPrinter printer;
        CupsSpooler spooler;
        ProgramWindows windows(state, form, printer, spooler);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("PrintButton")), Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QVERIFY2(server->waitForJobs(), server->errorLog().c_str());
        windowSent = server->outputOf("Beta");
    }
    QCOMPARE(test::stampAside(sent), test::stampAside(windowSent));
    QVERIFY(sent != test::stampAside(sent));  // the stamp was there to set aside
}

void CliPrintTest::pdfHoldsEveryPrintedLine_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("WIN Portrait 9pt") << "0";
    QTest::newRow("PCL Landscape 6pt") << "7";
}

void CliPrintTest::pdfHoldsEveryPrintedLine() {
    QFETCH(QString, mode);
    TempProfile profile;
    writeDay(profile, 4);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
    const std::string before = server->outputOf("Beta");
    const Run run = runCommand(profile, {"--print", "--mode", mode, "--pdf", pdf});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const std::string text = test::pdfLines(pdf.toStdString());
    const std::vector<std::string> lines = printedLines(profile);
    QVERIFY2(lines.size() > 50, qPrintable(QString::number(lines.size())));
    for (const std::string& line : lines) QVERIFY2(text.find(line) != std::string::npos, line.c_str());
    QCOMPARE(server->outputOf("Beta"), before);               // nothing printed
    QCOMPARE(int{loadPrintCount(profile.baseFolder())}, 41);  // nor counted
    // A letter job on letter paper (across for landscape), whatever paper the
    // default printer has.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(20000));
    const QString pages = QString::fromLocal8Bit(info.readAllStandardOutput());
    QVERIFY2(
        pages.contains(QStringLiteral("612 x 792 pts")) || pages.contains(QStringLiteral("792 x 612 pts")),
        qPrintable(pages));
}

void CliPrintTest::scheduleToPdf() {
    TempProfile profile;
    writeDay(profile, 6);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("schedule.pdf"));
    const Run run = runCommand(profile, {"--print", "--schedule", "--pdf", pdf});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The races of the default-checked tracks, as the window would select them.
    AppState state;
    state.env = Environment::capture();
    TMainForm form(state);
    const std::vector<std::string> races = selectScheduleLines(state.scheduleLines, form.listEntries());
    QVERIFY(!races.empty());
    const std::string text = test::pdfLines(pdf.toStdString());
    QVERIFY2(text.find(test::words(state.raceDate)) != std::string::npos, state.raceDate.c_str());
    for (const std::string& race : races) {
        const std::string printed = test::words(race.substr(8, 32));
        QVERIFY2(text.find(printed) != std::string::npos, printed.c_str());
    }
}

void CliPrintTest::missingPrinterIsNamed_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("PCL") << "4";
    QTest::newRow("WIN") << "2";
}

void CliPrintTest::missingPrinterIsNamed() {
    QFETCH(QString, mode);
    TempProfile profile;
    writeDay(profile, 4);
    const Run run = runCommand(profile, {"--print", "--mode", mode, "--printer", "Nowhere"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("\"Nowhere\"")), qPrintable(run.err));
    QVERIFY(!profile.exists("Quarnell.PRN") && !profile.exists("Quarnell.PCL"));
}

// No server listens where libcups is pointed: the message names the server,
// not a machine without printers.
void CliPrintTest::stoppedPrintServerIsNamed() {
    TempProfile profile;
    writeDay(profile, 0);  // "WIN Portrait 9pt"
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("stopped.sock"));
    const Run run = runCommand(profile, {"--print"}, 120000, {{"CUPS_SERVER", socket}});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("the print server \"%1\"").arg(socket)), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("no printer is installed")), qPrintable(run.err));
}

// --pdf at a symbolic link: the link is replaced by the PDF, its target stays.
void CliPrintTest::pdfAtALinkReplacesTheLink() {
    TempProfile profile;
    writeDay(profile, 4);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
    const QString target = dir.filePath(QStringLiteral("precious.txt"));
    QFile precious(target);
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.write("precious");
    precious.close();
    QVERIFY(QFile::link(target, pdf));
    const Run run = runCommand(profile, {"--print", "--pdf", pdf});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(!QFileInfo(pdf).isSymLink());
    QVERIFY(!test::pdfLines(pdf.toStdString()).empty());
    QVERIFY(precious.open(QIODevice::ReadOnly));
    QCOMPARE(precious.readAll(), QByteArray("precious"));
}

// --printer takes a printer's own address in the PCL modes: the stream goes
// there as the queue would get it; a WIN mode is refused with a word.
void CliPrintTest::printsToAPrintersOwnAddress() {
    test::SocketPrinter printer;
    TempProfile profile;
    writeDay(profile, 6);
    const QString address = QString::fromStdString(printer.uri());
    const Run run = runCommand(profile, {"--print", "--printer", address});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    const std::string sent = printer.lastJob();
    QVERIFY(
        sent.starts_with("\x1B"
                         "E"));
    QVERIFY(std::count(sent.begin(), sent.end(), '\x0C') >= 2);
    QCOMPARE(int{loadPrintCount(profile.baseFolder())}, 42);

    const Run win = runCommand(profile, {"--print", "--mode", "2", "--printer", address});
    QCOMPARE(win.status, 1);
    QVERIFY2(win.err.contains("\"" + address + "\"") && win.err.contains("PCL modes only"),
             qPrintable(win.err));
    QCOMPARE(int{loadPrintCount(profile.baseFolder())}, 42);
    QCOMPARE(printer.jobsTaken(), 1);
}

void CliPrintTest::refusesBesideARunningCopy() {
    TempProfile profile;
    writeDay(profile, 4);
    InstanceLock running(profile.baseFolder());
    QVERIFY(running.acquire(0));
    const Run run = runCommand(profile, {"--print"});
    QCOMPARE(run.status, 3);
    QCOMPARE(run.err.trimmed(), QStringLiteral("Whoa!  Only one instance of Quarnell.EXE at a time."));
    QVERIFY(!profile.exists("Quarnell.TXT"));  // nothing was decoded
}

void CliPrintTest::lockNameHeldByANonFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("folder") << "folder";
}

// Nothing runs, so it is no refusal (3) but a failure (1) that says what
// stands at the lock's name; a FIFO is never waited on.
void CliPrintTest::lockNameHeldByANonFile() {
    QFETCH(QString, kind);
    TempProfile profile;
    writeDay(profile, 4);
    const std::string lock = profile.path("Quarnell.LCK");
    const std::string words = quarnell::testing::plantEntry(kind.toStdString(), lock);
    QVERIFY(!words.empty());
    const Run run =
        runCommand(profile, {"--print", "--pdf", QString::fromStdString(profile.path("day.pdf"))}, 20000);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QString::fromStdString("\"" + lock + "\"")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QString::fromStdString(words)), qPrintable(run.err));
    QVERIFY(!profile.exists("Quarnell.TXT"));  // nothing was decoded
}

void CliPrintTest::noDayFileIsNamed() {
    TempProfile profile;
    profile.write("Quarnell.TXT", "an older day\r\n");
    const Run run = runCommand(profile, {"--print"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QString::fromStdString(profile.path("Data/Quarnell.DAT"))),
             qPrintable(run.err));
    QCOMPARE(profile.read("Quarnell.TXT"), std::string("an older day\r\n"));
}

void CliPrintTest::usageErrors() {
    TempProfile profile;
    for (const QStringList& args : {QStringList{"--print", "--mode"}, QStringList{"--print", "--mode", "8"},
                                    QStringList{"--pdf", "x.pdf"}, QStringList{"--print", "--colour"}}) {
        const Run run = runCommand(profile, args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("--help")), qPrintable(run.err));
    }
    const Run help = runCommand(profile, {"--help"});
    QCOMPARE(help.status, 0);
}

// A print server that takes the connection and never answers: --pdf needs no
// printer and does not wait on it; printing says that the server does not
// answer, in a PCL mode and a WIN mode alike, within the bounded waits.
void CliPrintTest::silentServerIsNamedAndNeverHoldsThePdf() {
    TempProfile profile;
    writeDay(profile, 6);
    test::SilentSocket silent;
    const QString pdf = QString::fromStdString(profile.profileFolder() + "day.pdf");
    QElapsedTimer clock;
    clock.start();
    const Run toPdf = runCommand(profile, {"--print", "--pdf", pdf});
    QCOMPARE(toPdf.err, QString());
    QCOMPARE(toPdf.status, 0);
    QVERIFY(QFile::exists(pdf));
    for (const char* mode : {"6", "2"}) {
        const Run printed = runCommand(profile, {"--print", "--mode", mode});
        QCOMPARE(printed.status, 1);
        QVERIFY2(printed.err.contains(QString::fromStdString("the print server \"" + silent.path() + "\"")),
                 qPrintable(printed.err));
        QVERIFY2(printed.err.contains(QStringLiteral("did not answer")), qPrintable(printed.err));
        QVERIFY2(!printed.err.contains(QStringLiteral("no printer is installed")), qPrintable(printed.err));
        QCOMPARE(printed.err.count('\n'), 1);  // the one message, no stray Qt warning
    }
    QCOMPARE(QString::fromStdString(profile.read("Exec/Quarnell.CNT")),
             QStringLiteral("0041\r\n"));  // nothing counted
    // Three bounded runs, not minutes of waiting on each request.
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    server->use();
}

int main(int argc, char** argv) {
    test::CupsServer cups;
    cups.addQueue("Alpha");
    cups.addQueue("Beta");
    cups.setDefault("Beta");
    server = &cups;
    QApplication app(argc, argv);
    CliPrintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "app_printcommand_test.moc"
