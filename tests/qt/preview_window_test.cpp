// The print preview of the running program on a generated day: it shows the
// job PRINT would send (sheet count and paper in its title and status line),
// its Print sends exactly that job to a queue of a private CUPS server, and
// Save as PDF writes the sheets with their text.
#include "state/InstallFiles.h"
#include "preview/qt/PreviewController.h"
#include "app/qt/ProgramWindows.h"
#include "app/qt/MainForm.h"
#include "io/TextFile.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"
#include "print/cups/CupsSpooler.h"
#include "preview/qt/PreviewWindow.h"
#include "print/qt/QtPrinter.h"
#include "tests/qt/print_TestClock.h"
#include "tests/support/CupsServer.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintedText.h"
#include "tests/support/TempProfile.h"
#include "tools/sample/SampleDay.h"
#include "ui/qt/ReportListBox.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

using namespace quarnell;

namespace {

// Points at the CupsServer that main() owns. It is set before the tests run and stays valid until
// main() returns, so the tests use it without owning it.
test::CupsServer* server = nullptr;
// The texts the two message hooks caught in place of message boxes. Each Program clears the list
// when it starts, so a test sees only the messages of its own program.
QStringList messages;

// The started program: a generated day, the main window and its commands
// connected as the program entry connects them.
struct Program {
    // The order matters: the data file and the print count are on disk, and the environment
    // captured, before the form is built from state. The message hooks are set before the form
    // too, so a message raised while it is being built is also recorded.
    explicit Program(std::unique_ptr<QtPrinter> thePrinter) : printer(std::move(thePrinter)) {
        SampleDayOptions day;
        day.reports = 8;
        day.seed = 11;
        writeSampleDayFile(profile.path("Data/Quarnell.DAT"), day);
        // The stored count is 41, so the next job printed carries 0042 in its stamp and leaves 42
        // stored.
        profile.write("Exec/Quarnell.CNT", "0041\r\n");
        state.env = Environment::capture();
        messages.clear();
        TMainForm::setMessageHook([](QWidget*, const QString& text) { messages << text; });
        PreviewWindow::setMessageHook([](QWidget*, const QString& text) { messages << text; });
        form = std::make_unique<TMainForm>(state);
        windows = std::make_unique<ProgramWindows>(state, *form, *printer, spooler);
        form->show();
    }
    // The hook set by preview() refers to locals of that call, which are gone by now. Clearing it
    // keeps a later program from calling into them.
    ~Program() { PreviewController::setWindowHook({}); }

    // Opens the preview of the given menu item; look runs while it is shown.
    void preview(const char* action, const std::function<void(PreviewWindow&)>& look) {
        // trigger() runs the hook before it returns, so the captured references hold for as long
        // as they are needed. Were no window opened, look and its checks would be skipped
        // silently; this flag turns that into a failure.
        bool shown = false;
        PreviewController::setWindowHook([&](PreviewWindow& window) {
            shown = true;
            window.show();
            look(window);
        });
        form->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        QVERIFY(shown);
    }
    // position is the value of the spin box, not the mode number: position 1 gives mode 6. Going
    // through the widget lets the form set the mode as it does for a user.
    void setMode(int position) {
        form->findChild<QSpinBox*>(QStringLiteral("FontSelect"))->setValue(position);
    }
    // The text of the checked reports (see plainRuns).
    std::vector<std::string> checkedLines() const {
        // An entry's text serves as the name of its report file in the profile. Unchecked and
        // blank entries are passed over. The lines are cut into runs because the tests look for
        // each run by itself in a PDF's text.
        std::vector<std::string> lines;
        for (const ListEntry& entry : form->listEntries()) {
            if (!entry.checked || entry.text.empty()) continue;
            for (const std::string& line : readAllLines(profile.path(entry.text)))
                for (const std::string& run : test::plainRuns(line)) lines.push_back(run);
        }
        return lines;
    }

    // Members are destroyed from the last to the first: the windows go before the form, spooler,
    // printer and state they were built with, and the profile goes last.
    testing::TempProfile profile;
    AppState state;
    std::unique_ptr<QtPrinter> printer;
    CupsSpooler spooler;
    // Held by pointer because the form has to be built in the constructor's body, after the files
    // are written; a plain member would be built before them.
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<ProgramWindows> windows;
};

}  // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menuItemBesidePrintCurrentView();
    void pclPreviewIsTheJobPrintSends();
    void winPreviewSavesThePdfAndAsksBeforeReplacing();
    void pdfOverALinkReplacesTheLinkAndSaysSo_data();
    void pdfOverALinkReplacesTheLinkAndSaysSo();
    void schedulePreviewChangesNothing();
};

void PreviewWindowTest::menuItemBesidePrintCurrentView() {
    Program program(std::make_unique<QtPrinter>());
    const QList<QAction*> bar = program.form->menuBar()->actions();
    QCOMPARE(bar[28]->text(), QStringLiteral("PRINT Current View  Only"));
    QCOMPARE(bar[29]->text(), QStringLiteral("Pre&view"));
    QStringList items;
    for (QAction* item : bar[29]->menu()->actions()) items << item->text();
    QCOMPARE(items, QStringList({"&PRINT", "PRINT &Current View  Only", "Print Simo &Schedule"}));
    // Alt+V reaches it, and no other item of the bar answers Alt+V.
    const QKeySequence altV(Qt::ALT | Qt::Key_V);
    // An item without a mnemonic gives an empty key sequence and is not counted. Two items sharing
    // Alt+V would make the key ambiguous, so the count must be exactly 1.
    int answering = 0;
    for (QAction* item : bar) answering += QKeySequence::mnemonic(item->text()) == altV ? 1 : 0;
    QCOMPARE(QKeySequence::mnemonic(bar[29]->text()), altV);
    QCOMPARE(answering, 1);
    // It stands in the one row of the bar, inside the window.
    QVERIFY(QTest::qWaitForWindowExposed(program.form.get()));
    // The geometry means something only once the window is laid out, hence the wait above. A bar
    // too narrow for its items moves some to a lower row, which would show as a different top.
    const QRect place = program.form->menuBar()->actionGeometry(bar[29]);
    QCOMPARE(place.top(), program.form->menuBar()->actionGeometry(bar[0]).top());
    QVERIFY(place.right() < program.form->width());
}

// Builds the expected PCL stream by itself from the same reports, then compares it with the stream
// the preview holds and with the bytes that reached the queue.
void PreviewWindowTest::pclPreviewIsTheJobPrintSends() {
    Program program(std::make_unique<QtPrinter>());
    program.setMode(1);  // "PCL Portrait 6pt"
    QCOMPARE(program.state.print.mode, 6);
    const std::vector<ListEntry> entries = program.form->listEntries();

    // What PRINT sends for these reports, stamp aside.
    const std::string prn = program.profile.path("expected.PRN");
    const std::string pcl = program.profile.path("expected.PCL");
    // 0042 is the count after the stored 0041. The time in this stamp is a fixed one, so the
    // comparison further down leaves the stamp out.
    writePrintFile(prn, program.state.baseFolder, entries, makeStamp(test::wednesdayAfternoon(), "0042"));
    renderPclJob(prn, pcl, 'H', false, false);
    const std::string expected = readAllBytes(pcl);
    // A form feed ends each sheet, so their number is the sheet count to expect. At least two are
    // needed for the paging below: with 3 sheets, End goes to index 2 and Page Up to index 1.
    const auto formFeeds = std::count(expected.begin(), expected.end(), '\x0C');
    QVERIFY(formFeeds >= 2);

    // The stream names no paper: it prints on the queue's own.
    const QPageSize::PageSizeId queuePaper = program.printer->pageLayout().pageSize().id();
    const QString paper = queuePaper == QPageSize::A4      ? QStringLiteral("A4")
                          : queuePaper == QPageSize::Legal ? QStringLiteral("Legal")
                                                           : QStringLiteral("Letter");
    // Filled while the window is shown and compared after it, once the job has reached the server.
    std::string previewed;
    const QString pdf = QString::fromStdString(program.profile.path("Archive/job.pdf"));
    program.preview("PreviewPrintJob", [&](PreviewWindow& window) {
        QCOMPARE(window.pages().count(), int(formFeeds));
        QVERIFY2(window.windowTitle().contains(QStringLiteral("%1 sheets, %2").arg(formFeeds).arg(paper)),
                 qPrintable(window.windowTitle()));
        QVERIFY(window.statusText().startsWith(
            QStringLiteral("Sheet 1 of %1 - %2, portrait").arg(formFeeds).arg(paper)));
        QTest::keyClick(&window, Qt::Key_End);
        QCOMPARE(window.currentIndex(), int(formFeeds) - 1);
        QTest::keyClick(&window, Qt::Key_PageUp);
        QCOMPARE(window.currentIndex(), int(formFeeds) - 2);
        window.zoomBy(2.0);
        QVERIFY(!window.fitToPage());
        // The cast is unchecked and relies on the PCL mode set above, in which the pages are
        // PclPreviewPages.
        previewed = static_cast<const PclPreviewPages&>(window.pages()).sheets().stream();
        // Gives the path only if the window proposes the name "Quarnell.pdf". For another name it
        // answers as a cancelled dialog would, and the comparison after it fails.
        PreviewWindow::setFileChooser([&](QWidget*, const QString&, const QString& name) {
            return name == QStringLiteral("Quarnell.pdf") ? pdf : QString();
        });
        QCOMPARE(window.saveAsPdf(), pdf);
        QVERIFY(program.profile.exists("Quarnell.PRN") == false);  // the preview leaves no print file
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("PreviewPrint")), Qt::LeftButton);
    });
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    // The job reaches the queue's output some time after the click, so the output is read only
    // after this wait.
    QVERIFY2(server->waitForJobs(), server->errorLog().c_str());
    // The printed bytes equal the previewed ones, stamp included: Print sends the job shown and
    // does not prepare a new one.
    QCOMPARE(server->outputOf("Alpha"), previewed);
    QCOMPARE(test::stampAside(previewed), test::stampAside(expected));
    // From 41 to 42: only the print counted. Had the preview or the saved PDF counted as well, the
    // number would be higher.
    QCOMPARE(int{loadPrintCount(program.state.baseFolder)}, 42);
    QCOMPARE(program.form->findChild<QLabel*>(QStringLiteral("PrintCounter"))->text(),
             QStringLiteral("-OK-"));
    QVERIFY(!program.profile.exists("Quarnell.PRN") && !program.profile.exists("Quarnell.PCL"));

    // The PDF holds every printed line as text.
    const std::string text = test::pdfLines(pdf.toStdString());
    for (const std::string& line : program.checkedLines())
        QVERIFY2(text.find(line) != std::string::npos, line.c_str());
    // The chooser refers to locals of this test, so it is removed before they go.
    PreviewWindow::setFileChooser({});
}

void PreviewWindowTest::winPreviewSavesThePdfAndAsksBeforeReplacing() {
    QTemporaryDir dir;
    // This printer prints into paper.pdf, so the file's existence tells whether anything was
    // printed.
    Program program(std::make_unique<QtPrinter>(dir.filePath(QStringLiteral("paper.pdf"))));
    program.setMode(7);  // "WIN Portrait 9pt"
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    const QString blocked = dir.filePath(QStringLiteral("no such folder/preview.pdf"));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("kept");
    // Closing flushes the bytes and lets go of the file before the preview replaces it.
    old.close();
    QString target;
    QStringList asked;
    QStringList questions;
    // target is captured by reference: assigning it between two saves decides what the next dialog
    // answers. replace steers the question below in the same way.
    PreviewWindow::setFileChooser([&](QWidget*, const QString&, const QString&) { return target; });
    bool replace = false;
    PreviewWindow::setReplaceQuestion([&](QWidget*, const QString& path, const QString& question) {
        asked << path;
        questions << question;
        return replace;
    });
    program.preview("PreviewPrintJob", [&](PreviewWindow& window) {
        QVERIFY(window.pages().count() >= 2);
        target = pdf;
        QCOMPARE(window.saveAsPdf(), QString());  // refused: the old file stays
        QCOMPARE(asked, QStringList{pdf});
        QCOMPARE(questions, QStringList{QStringLiteral("\"%1\" already exists. Replace it?").arg(pdf)});
        replace = true;
        QCOMPARE(window.saveAsPdf(), pdf);
        // The folder is missing, so this save fails with one message. It must not become the
        // remembered folder either, which the next check but one shows.
        target = blocked;
        QCOMPARE(window.saveAsPdf(), QString());
        QCOMPARE(PreviewWindow::pdfFolder(QString()), dir.path());  // the last folder saved to
    });
    // The one message comes from the blocked save; declining to replace the file is no error and
    // gives none.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(blocked), qPrintable(messages[0]));
    const std::string text = test::pdfLines(pdf.toStdString());
    for (const std::string& line : program.checkedLines())
        QVERIFY2(text.find(line) != std::string::npos, line.c_str());
    const QString paper = dir.filePath(QStringLiteral("paper.pdf"));
    QVERIFY(!QFileInfo::exists(paper));  // nothing printed yet

    // Print from the preview: the paper gets the sheets the preview showed.
    int shown = 0;
    program.preview("PreviewPrintJob", [&](PreviewWindow& window) {
        shown = window.pages().count();
        window.printJob();
    });
    // Still the one message from before: printing added none.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(int(test::readPdfText(paper.toStdString()).size()), shown);
    // Each preview prepares its own job, so the two stamps may differ; all other text must agree.
    QCOMPARE(test::stampAside(test::pdfLines(paper.toStdString())),
             test::stampAside(test::pdfLines(pdf.toStdString())));
    PreviewWindow::setFileChooser({});
    PreviewWindow::setReplaceQuestion({});
}

// The PDF is written beside the name and renamed over it: a link at the name
// is replaced, never written through, and the question says what it is.
void PreviewWindowTest::pdfOverALinkReplacesTheLinkAndSaysSo_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("question");  // %1 the PDF's name, %2 the other file
    QTest::newRow("symbolic link")
        << "symbolic"
        << "\"%1\" is a symbolic link to \"%2\". The PDF replaces the link, and \"%2\" "
           "stays as it is. Replace the link?";
    QTest::newRow("dangling link") << "dangling"
                                   << "\"%1\" is a symbolic link to \"%2\", which does not exist. The PDF "
                                      "replaces the link. Replace the link?";
    // A hard link is an ordinary name for the file, with nothing to tell it from the other name,
    // so the plain question is asked.
    QTest::newRow("hard link") << "hard"
                               << "\"%1\" already exists. Replace it?";
}

void PreviewWindowTest::pdfOverALinkReplacesTheLinkAndSaysSo() {
    QFETCH(QString, kind);
    QFETCH(QString, question);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
    const QString other = dir.filePath(QStringLiteral("other/precious.txt"));
    // The other file lives in a subfolder so that the listing at the end, which takes files only,
    // shows just what stands beside the PDF.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other")));
    // For the dangling link the target is never made. Otherwise the block's end closes the file,
    // so its bytes are on disk before the link is made.
    if (kind != "dangling") {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const std::string name = pdf.toStdString();
    if (kind == "hard") {
        std::filesystem::create_hard_link(other.toStdString(), name);
    } else {
        std::filesystem::create_symlink(other.toStdString(), name);
    }
    // Both names are put in by one call, so a percent sign in a path is not taken for a place
    // marker. The hard link's question has no %2 and leaves the second name unused.
    QCOMPARE(PreviewWindow::replaceQuestion(pdf), question.arg(pdf, other));

    // The literal is split after \x1B because a hex escape takes every hex digit that follows, and
    // E is one. The bytes are the PCL reset (ESC E), the text and the form feed that ends the
    // sheet.
    PclPreviewPages pages(
        "\x1B"
        "EPAGE ONE\x0C");
    QCOMPARE(writePreviewPdf(pages, pdf), QString());
    QVERIFY(!std::filesystem::is_symlink(name));
    QVERIFY(test::pdfLines(name).find("PAGE ONE") != std::string::npos);
    // Writing through the link would have created the missing file here, and overwritten
    // "precious" in the other two cases.
    if (kind == "dangling") {
        QVERIFY(!QFileInfo::exists(other));
    } else {
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }
    // A part file left behind by the renaming would appear here as a second name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("day.pdf")});
}

void PreviewWindowTest::schedulePreviewChangesNothing() {
    Program program(std::make_unique<QtPrinter>());
    // 40 races of the first checked report's track (its code at characters 20-22).
    std::string track;
    // The track is the three characters from index 3 of the first checked entry's text; once it is
    // set, later entries are passed over.
    for (const ListEntry& entry : program.form->listEntries())
        if (entry.checked && track.empty()) track = entry.text.substr(3, 3);
    // The text before the track is 19 characters long, which puts the code at characters 20-22.
    // The 40 equal lines must fit on the one sheet checked below.
    program.state.scheduleLines.assign(40, "        12:20 -  1 " + track + "  -  8.5f");
    // The list file and the current view are noted before the preview and compared after it, since
    // a preview may replace neither.
    const std::string schedule = program.profile.read("SimoDump.LST");
    const std::string view = program.state.currentViewPath;
    program.preview("PreviewSchedule", [&](PreviewWindow& window) {
        QCOMPARE(window.pages().count(), 1);
        QVERIFY2(window.windowTitle().startsWith(QStringLiteral("Preview of Print Simo Schedule")),
                 qPrintable(window.windowTitle()));
    });
    QCOMPARE(program.profile.read("SimoDump.LST"), schedule);
    QCOMPARE(program.state.currentViewPath, view);
    QVERIFY(messages.isEmpty());
}

// Written out in place of QTEST_MAIN because the private server, with Alpha as its default queue,
// must be up before the application and its printers exist. Being declared first, it also outlives
// them.
int main(int argc, char** argv) {
    test::CupsServer cups;
    cups.addQueue("Alpha");
    cups.setDefault("Alpha");
    server = &cups;
    QApplication app(argc, argv);
    PreviewWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_window_test.moc"
