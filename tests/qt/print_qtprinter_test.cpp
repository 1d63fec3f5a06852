// The printer object over a real QPrinter: text drawn into a PDF file lands
// where it was asked for (also a whole canvas print job), and the printer list
// is the CUPS server's.
#include "io/DraftFile.h"
#include "io/ProgramFiles.h"
#include "print/CanvasRenderer.h"
#include "print/PrintFailure.h"
#include "print/cups/CupsSpooler.h"
#include "print/qt/QtPrinter.h"
#include "tests/support/CupsServer.h"
#include "tests/support/PdfText.h"
#include "tests/support/IoFaults.h"
#include "tests/support/RecordingPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace quarnell;

namespace {

constexpr double MarginPoints = 18.0;  // the PDF printer's quarter-inch margins

}  // namespace

class QtPrinterTest : public QObject {
    Q_OBJECT
public:
    explicit QtPrinterTest(test::CupsServer& server) : server_(server) {}

private slots:
    void pdfLinesStandWhereTheyWereDrawn();
    void canvasJobPrintsEachGroupOnItsSheet();
    void pageSizeFollowsOrientation();
    void fontIsFixedPitchAtItsSize();
    void unwritablePdfIsAPrinterError();
    void fullTemporaryFolderIsNamed();
    void documentLeftOpenIsEndedByTheNext();
    void printerListIsTheServersQueues();
    void defaultPrinterWhenNoneChosen();
    void chosenPrinterReceivesRawJobs();
    void realPrinterDrawsIntoAPdfOfOursOnTheQueuesPaper();
    void abortedDocumentLeavesNothing();
    void paperIsTheQueuesUnlessTheUserChoseOne();

private:
    QString pdfPath(const char* name) const { return dir_.filePath(name); }
    // Device pixels of the printable area to PDF points from the page's corner.
    static double toPoints(int pixels, int resolution) { return MarginPoints + pixels * 72.0 / resolution; }
    static int indexOf(const std::vector<std::string>& names, const std::string& name) {
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }

    test::CupsServer& server_;
    QTemporaryDir dir_;
};

void QtPrinterTest::pdfLinesStandWhereTheyWereDrawn() {
    const QString path = pdfPath("lines.pdf");
    const int res = [&] {
        QtPrinter printer(path);
        printer.setOrientation(Orientation::Portrait);
        const int r = printer.resolution();
        printer.beginDoc();
        printer.setFont(FontSpec{"Courier New", 9, true});
        printer.textOut(0, 0, "CORNER line");
        printer.textOut(r, r, "INCH in");
        printer.textOut(2 * r, 5 * r, "MIDDLE 12345");
        printer.newPage();
        printer.textOut(r / 2, 2 * r, "SECOND page");
        printer.textOut(r / 2, 3 * r,
                        "\x82t\x82 \x9C"
                        "5");  // code page 437: "été £5"
        printer.endDoc();
        return r;
    }();
    const auto pages = test::readPdfText(path.toStdString());
    QCOMPARE(pages.size(), std::size_t{2});
    QCOMPARE(pages[0].width, 612.0);
    QCOMPARE(pages[0].height, 792.0);

    struct Expected {
        std::size_t page;
        int x, y;
        const char* text;
    } expected[] = {
        {0, 0, 0, "CORNER line"},
        {0, res, res, "INCH in"},
        {0, 2 * res, 5 * res, "MIDDLE 12345"},
        {1, res / 2, 2 * res, "SECOND page"},
        {1, res / 2, 3 * res, "été £5"},
    };
    for (const auto& e : expected) {
        const double y = toPoints(e.y, res);
        QCOMPARE(QString::fromStdString(test::lineAt(pages[e.page], y, 1.5)), QString::fromUtf8(e.text));
        const auto first = std::min_element(
            pages[e.page].words.begin(), pages[e.page].words.end(), [&](const auto& a, const auto& b) {
                return std::abs(a.yMin - y) + std::abs(a.xMin - toPoints(e.x, res)) <
                       std::abs(b.yMin - y) + std::abs(b.xMin - toPoints(e.x, res));
            });
        QVERIFY2(std::abs(first->xMin - toPoints(e.x, res)) < 1.0, e.text);
    }
    QCOMPARE(pages[0].words.size(), std::size_t{6});
    QCOMPARE(pages[1].words.size(), std::size_t{4});
}

// A print file through the canvas renderer into a PDF: every line stands where
// the renderer put it (the same job on a recording printer of the same page size and
// resolution says where), and each group has a sheet of its own.
void QtPrinterTest::canvasJobPrintsEachGroupOnItsSheet() {
    // Page 1: 150 lines in blocks of 9 (L = 90: two groups); page 2: 20 lines.
    std::string prn;
    for (int k = 1; k <= 150; ++k) {
        prn += (k % 10 != 0 ? "FIRST " + std::to_string(k) : std::string()) + "\r\n";
    }
    prn += "\f";
    for (int k = 1; k <= 20; ++k) prn += "SECOND " + std::to_string(k) + "\r\n";
    const std::string prnPath = dir_.filePath("canvas.PRN").toStdString();
    std::ofstream(prnPath, std::ios::binary) << prn;

    const QString path = pdfPath("canvas.pdf");
    QtPrinter printer(path);
    printer.setOrientation(Orientation::Landscape);  // the renderer sets portrait itself
    const int res = printer.resolution();
    test::RecordingPrinter recorder(8 * res, res * 21 / 2);
    recorder.dpi = res;
    bool recordedLegal = true;
    printOnCanvas(recorder, prnPath, 'J', recordedLegal);
    bool legal = true;
    printOnCanvas(printer, prnPath, 'J', legal);
    QVERIFY(!legal);  // letter paper
    QCOMPARE(printer.orientation(), Orientation::Portrait);

    const std::vector<test::DrawnText> drawn = recorder.texts();
    QCOMPARE(drawn.size(), std::size_t{135 + 20});
    QCOMPARE(recorder.count(test::PrinterCall::Kind::NewPage), 2);
    const auto pages = test::readPdfText(path.toStdString());
    QCOMPARE(pages.size(), std::size_t{3});
    std::vector<std::size_t> words(pages.size(), 0);
    for (const test::DrawnText& text : drawn) {
        QVERIFY(text.sheet >= 0 && text.sheet < 3);
        const test::PdfPage& page = pages[static_cast<std::size_t>(text.sheet)];
        QCOMPARE(QString::fromStdString(test::lineAt(page, toPoints(text.y, res), 1.5)),
                 QString::fromStdString(text.text));
        words[static_cast<std::size_t>(text.sheet)] += 2;
    }
    for (std::size_t k = 0; k < pages.size(); ++k) QCOMPARE(pages[k].words.size(), words[k]);
    // Every line starts at the group's place across the sheet.
    for (const test::PdfPage& page : pages) {
        for (const test::PdfWord& word : page.words) {
            if (word.text != "FIRST" && word.text != "SECOND") continue;
            QVERIFY(std::abs(word.xMin - toPoints(drawn[0].x, res)) < 1.0);
        }
    }
    // The sheets break between the groups of page 1 (15 blocks: 7 and 8, the
    // earlier cut on the tie) and before page 2.
    QCOMPARE(drawn[62].text, std::string("FIRST 69"));
    QCOMPARE(drawn[62].sheet, 0);
    QCOMPARE(drawn[63].text, std::string("FIRST 71"));
    QCOMPARE(drawn[63].sheet, 1);
    QCOMPARE(drawn[63].y, drawn[0].y);
    QCOMPARE(drawn[135].text, std::string("SECOND 1"));
    QCOMPARE(drawn[135].sheet, 2);
}

void QtPrinterTest::pageSizeFollowsOrientation() {
    QtPrinter printer(pdfPath("size.pdf"));
    const int res = printer.resolution();
    QVERIFY(res >= 300);
    printer.setOrientation(Orientation::Portrait);
    QCOMPARE(printer.orientation(), Orientation::Portrait);
    QCOMPARE(printer.pageWidth(), 8 * res);
    QCOMPARE(printer.pageHeight(), res * 21 / 2);
    printer.setOrientation(Orientation::Landscape);
    QCOMPARE(printer.orientation(), Orientation::Landscape);
    QCOMPARE(printer.pageWidth(), res * 21 / 2);
    QCOMPARE(printer.pageHeight(), 8 * res);

    printer.beginDoc();
    printer.textOut(0, 0, "WIDE");
    printer.endDoc();
    const auto pages = test::readPdfText(pdfPath("size.pdf").toStdString());
    QCOMPARE(pages.size(), std::size_t{1});
    QCOMPARE(pages[0].width, 792.0);
    QCOMPARE(pages[0].height, 612.0);
}

void QtPrinterTest::fontIsFixedPitchAtItsSize() {
    const QString path = pdfPath("font.pdf");
    {
        QtPrinter printer(path);
        const int res = printer.resolution();
        printer.beginDoc();
        printer.setFont(FontSpec{"Courier New", 7, true});
        printer.textOut(0, 0, "iiiiiiii");
        printer.textOut(0, res, "MMMMMMMM");
        printer.setFont(FontSpec{"Courier New", 14, true});
        printer.textOut(0, 2 * res, "MMMMMMMM");
        printer.endDoc();
    }
    const auto pages = test::readPdfText(path.toStdString());
    QCOMPARE(pages.size(), std::size_t{1});
    QCOMPARE(pages[0].words.size(), std::size_t{3});
    const auto width = [&](std::size_t i) { return pages[0].words[i].xMax - pages[0].words[i].xMin; };
    QVERIFY2(std::abs(width(0) - width(1)) < 0.5, "narrow and wide letters take the same room");
    QVERIFY2(std::abs(width(2) - 2 * width(1)) < 1.0, "twice the points, twice the width");
    // Eight characters of a Courier-like face are 0.6 em each.
    QVERIFY(std::abs(width(1) - 8 * 0.6 * 7) < 1.0);
}

void QtPrinterTest::unwritablePdfIsAPrinterError() {
    const QString path = dir_.filePath("no-such-folder/out.pdf");
    QtPrinter printer(path);
    try {
        printer.beginDoc();
        QFAIL("beginDoc did not fail");
    } catch (const PrinterError& error) {
        QVERIFY2(std::string(error.what()).find(path.toStdString()) != std::string::npos, error.what());
    }
    QVERIFY_THROWS_EXCEPTION(PrinterError, printer.newPage());
    printer.textOut(0, 0, "ignored outside a document");
    printer.endDoc();
}

// The document's file cannot be written (a full temporary folder): the
// message names the file and its folder, and no file is left there.
void QtPrinterTest::fullTemporaryFolderIsNamed() {
    const std::string folder = QDir::tempPath().toStdString();
    const quarnell::testing::ScopedSeam seam(quarnell::testing::failWritesOf(folder + "/quarnell-", 3000));
    QtPrinter printer;
    printer.setPrinterIndex(indexOf(printer.printerNames(), "alpha"));
    std::string message;
    try {
        printer.beginDoc();
        for (int page = 0; page < 4; ++page) {
            for (int line = 0; line < 60; ++line)
                printer.textOut(0, line * 50, "FULL FOLDER " + std::to_string(line));
            printer.newPage();
        }
        printer.endDoc();
    } catch (const PrinterError& error) {
        message = error.what();
    }
    const QRegularExpression expected(
        QStringLiteral("^cannot write the print file \"%1/quarnell-\\w{6}\\.pdf\" in the "
                       "temporary folder \"%1\": No space left on device \\(injected\\)$")
            .arg(QRegularExpression::escape(QString::fromStdString(folder))));
    QVERIFY2(expected.match(QString::fromStdString(message)).hasMatch(), message.c_str());
    QCOMPARE(printer.deliveryFile(), std::string());
    QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("quarnell-*.pdf")}).isEmpty());
}

void QtPrinterTest::documentLeftOpenIsEndedByTheNext() {
    const QString path = pdfPath("reopened.pdf");
    QtPrinter printer(path);
    printer.beginDoc();
    printer.textOut(0, 0, "ABANDONED");
    // The job failed here, without endDoc; the next job still prints.
    printer.beginDoc();
    printer.textOut(0, 0, "NEXT");
    printer.endDoc();
    const auto pages = test::readPdfText(path.toStdString());
    QCOMPARE(pages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(test::lineAt(pages[0], MarginPoints, 1.5)), QString("NEXT"));
}

void QtPrinterTest::printerListIsTheServersQueues() {
    // Qt's CUPS plugin asks the server that CUPS_SERVER names.
    QStringList qtNames = QPrinterInfo::availablePrinterNames();
    qtNames.sort();
    QCOMPARE(qtNames, (QStringList{"alpha", "beta", "delta", "gamma"}));

    QtPrinter printer;
    printer.waitForPrinterList();  // asked on a worker thread from the start
    QVERIFY(printer.printerListKnown());
    const auto names = printer.printerNames();
    QCOMPARE(names.size(), std::size_t{4});
    QCOMPARE(printer.printerIndex(), -1);
    // No default printer yet: the jobs go to the server's default, which
    // says there is none (the spooler's message).
    QCOMPARE(printer.currentPrinterName(), std::string());
    const int beta = indexOf(names, "beta");
    QVERIFY(beta >= 0);
    printer.setOrientation(Orientation::Landscape);
    printer.setPrinterIndex(beta);
    QCOMPARE(printer.printerIndex(), beta);
    QCOMPARE(printer.currentPrinterName(), std::string("beta"));
    QCOMPARE(printer.qprinter().printerName(), QString("beta"));
    QCOMPARE(printer.orientation(), Orientation::Landscape);
    // The printer set-up dialog choosing another printer moves the index along.
    printer.qprinter().setPrinterName("alpha");
    printer.setupAccepted();
    QCOMPARE(printer.printerIndex(), indexOf(names, "alpha"));
    QCOMPARE(printer.currentPrinterName(), std::string("alpha"));
    printer.setPrinterIndex(7);
    QCOMPARE(printer.printerIndex(), -1);
}

void QtPrinterTest::defaultPrinterWhenNoneChosen() {
    server_.setDefault("alpha");
    QCOMPARE(QPrinterInfo::defaultPrinterName(), QString("alpha"));
    QtPrinter printer;
    printer.waitForPrinterList();
    QCOMPARE(printer.printerIndex(), -1);
    QCOMPARE(printer.currentPrinterName(), std::string("alpha"));
    QtPrinter pdf(pdfPath("default.pdf"));
    pdf.waitForPrinterList();
    pdf.setPrinterIndex(indexOf(pdf.printerNames(), "beta"));
    QCOMPARE(pdf.currentPrinterName(), std::string("beta"));
    pdf.setPrinterIndex(-1);
    QCOMPARE(pdf.currentPrinterName(), std::string("alpha"));
}

void QtPrinterTest::chosenPrinterReceivesRawJobs() {
    QtPrinter printer(pdfPath("unused.pdf"));
    printer.waitForPrinterList();
    printer.setPrinterIndex(indexOf(printer.printerNames(), "beta"));
    const std::string job = dir_.filePath("job.pcl").toStdString();
    std::ofstream(job, std::ios::binary) << "\x1B"
                                            "E raw bytes \x0C";
    const SpoolResult result = CupsSpooler().spoolRawFile(printer.currentPrinterName(), job);
    QVERIFY2(result.ok(), spoolFailureText(result).c_str());
    QVERIFY(server_.waitForJobs());
    QCOMPARE(server_.outputOf("beta"), std::string("\x1B"
                                                   "E raw bytes \x0C"));
}

// A real printer draws into a PDF file of ours, on the queue's own paper
// (letter with a quarter inch all round, as the queue's PPD says), and hands
// nothing to the queue itself; the spooler then sends that file as it is.
void QtPrinterTest::realPrinterDrawsIntoAPdfOfOursOnTheQueuesPaper() {
    auto owned = std::make_unique<QtPrinter>();
    QtPrinter& printer = *owned;
    printer.waitForPrinterList();
    printer.setPrinterIndex(indexOf(printer.printerNames(), "alpha"));
    QVERIFY(printer.learnPage("alpha").ok());
    printer.setOrientation(Orientation::Portrait);
    const int res = printer.resolution();
    QCOMPARE(printer.pageWidth(), 8 * res);
    QCOMPARE(printer.pageHeight(), res * 21 / 2);
    QCOMPARE(printer.deliveryFile(), std::string());
    printer.beginDoc();
    printer.setFont(FontSpec{"Courier New", 9, true});
    printer.textOut(res, res, "DRIVER first");
    printer.newPage();
    printer.textOut(res, 2 * res, "DRIVER second");
    printer.endDoc();
    const std::string file = printer.deliveryFile();
    QVERIFY(!file.empty());
    // Held by this printer object: a start never takes it for a leftover.
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    QVERIFY(removeStaleDrafts(draftFolder(), CanvasDraftPrefix, CanvasDraftSuffix, 60).empty());
    QVERIFY(QFile::exists(QString::fromStdString(file)));
    QVERIFY(server_.waitForJobs());
    QCOMPARE(server_.outputOf("alpha"), std::string());  // nothing went to the queue by itself

    const auto pages = test::readPdfText(file);
    QCOMPARE(pages.size(), std::size_t{2});
    QCOMPARE(pages[0].width, 612.0);
    QCOMPARE(pages[0].height, 792.0);
    QCOMPARE(QString::fromStdString(test::lineAt(pages[0], toPoints(res, res), 1.5)),
             QString("DRIVER first"));
    QCOMPARE(QString::fromStdString(test::lineAt(pages[1], toPoints(2 * res, res), 1.5)),
             QString("DRIVER second"));

    const SpoolResult sent = CupsSpooler().spoolFile("alpha", file, DocumentFormat::Pdf);
    QVERIFY2(sent.ok(), spoolFailureText(sent).c_str());
    QVERIFY(server_.waitForJobs());
    std::ifstream in(file, std::ios::binary);
    QCOMPARE(server_.outputOf("alpha"), std::string(std::istreambuf_iterator<char>(in), {}));
    // The next document replaces the file; the printer object removes the last one.
    printer.beginDoc();
    QVERIFY(!QFile::exists(QString::fromStdString(file)));
    printer.endDoc();
    const std::string next = printer.deliveryFile();
    QVERIFY(QFile::exists(QString::fromStdString(next)));
    owned.reset();
    QVERIFY(!QFile::exists(QString::fromStdString(next)));
}

// A document given up midway leaves no file and nothing for the queue.
void QtPrinterTest::abortedDocumentLeavesNothing() {
    QtPrinter printer;
    printer.waitForPrinterList();
    printer.setPrinterIndex(indexOf(printer.printerNames(), "delta"));
    printer.beginDoc();
    printer.textOut(0, 0, "GIVEN UP");
    printer.abortDoc();
    QCOMPARE(printer.deliveryFile(), std::string());
    QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("quarnell-*.pdf")}).isEmpty());
    QCOMPARE(server_.outputOf("delta"), std::string());
}

// A fresh QPrinter says A4; the queue says letter, and letter it is. Paper
// chosen in the set-up dialog stays, on any printer, and the canvas renderer's
// legal rule sees it.
void QtPrinterTest::paperIsTheQueuesUnlessTheUserChoseOne() {
    QtPrinter printer;
    printer.waitForPrinterList();
    printer.setPrinterIndex(indexOf(printer.printerNames(), "alpha"));
    QVERIFY(printer.learnPage("alpha").ok());
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(18, 18, 18, 18));
    printer.qprinter().setPageSize(QPageSize(QPageSize::A4));  // looked at in the dialog, not accepted
    printer.setPrinterIndex(indexOf(printer.printerNames(), "beta"));
    QVERIFY(printer.learnPage("beta").ok());
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    const SpoolResult missing = printer.learnPage("nosuch");
    QCOMPARE(int(missing.status), int(SpoolResult::Status::PrinterMissing));
    QVERIFY2(spoolFailureText(missing).starts_with("There is no printer \"nosuch\": "),
             spoolFailureText(missing).c_str());

    printer.qprinter().setPageSize(QPageSize(QPageSize::Legal));
    printer.setupAccepted();  // what the accepted dialog does
    printer.setPrinterIndex(indexOf(printer.printerNames(), "alpha"));
    QVERIFY(printer.learnPage("alpha").ok());
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Legal);

    const std::string prnPath = dir_.filePath("legal.PRN").toStdString();
    std::ofstream(prnPath, std::ios::binary) << "LEGAL first\r\nLEGAL second\r\n";
    bool legal = false;
    printOnCanvas(printer, prnPath, 'G', legal);
    QVERIFY(legal);
    const auto pages = test::readPdfText(printer.deliveryFile());
    QCOMPARE(pages.size(), std::size_t{1});
    QCOMPARE(pages[0].width, 1008.0);
    QCOMPARE(pages[0].height, 612.0);
}

int main(int argc, char** argv) {
    // The private server must be in place before Qt's CUPS plugin first asks.
    test::CupsServer server;
    server.addQueue("alpha");
    server.addQueue("beta");
    server.addQueue("gamma");
    server.addQueue("delta");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A temporary folder of the test's own, so that the document files seen
    // there are this test's.
    const QString tmp = QString::fromStdString(server.folder()) + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toLocal8Bit());
    QApplication app(argc, argv);
    QtPrinterTest test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "print_qtprinter_test.moc"
