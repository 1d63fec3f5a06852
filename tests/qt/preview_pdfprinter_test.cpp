// A canvas job drawn straight into a PDF file (PdfPrinter, what `--print
// --pdf` does in the WIN modes) gives the very PDF that the preview's Save as
// PDF writes from the same job kept (what `--print --pdf` wrote before it
// drew straight): on a small generated day, the same pages, paper and words
// at the same places. A job that fails leaves the file at its name as it was.
#include "preview/qt/PdfPrinter.h"
#include "preview/qt/PreviewPages.h"
#include "print/PreparedJob.h"
#include "print/PrintJob.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingSpooler.h"
#include "tools/sample/SampleDay.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageSize>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace quarnell;

namespace {

// The print job of the view of a small generated day in mode.
PrintRequest dayJob(const QTemporaryDir& dir, int mode) {
    PrintRequest request;
    request.source = PrintRequest::Source::CurrentView;
    request.viewPath = dir.filePath(QStringLiteral("day.TXT")).toStdString();
    request.printMode = mode;
    request.prnPath = dir.filePath(QStringLiteral("Quarnell.PRN")).toStdString();
    request.pclPath = dir.filePath(QStringLiteral("Quarnell.PCL")).toStdString();
    if (!QFileInfo::exists(QString::fromStdString(request.viewPath))) {
        SampleDayOptions day;
        day.reports = 12;
        std::ofstream(request.viewPath, std::ios::binary) << makeSampleText(day);
    }
    return request;
}

PreviewPaper paper(QPageSize::PageSizeId size, Orientation orientation, int dpi) {
    PreviewPaper p;
    p.layout =
        QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    p.dotsPerInch = dpi;
    p.orientation = orientation;
    return p;
}

std::string words(const test::PdfPage& page) {
    std::string text;
    for (const test::PdfWord& w : page.words)
        text += w.text + " @" + std::to_string(std::lround(w.xMin * 10)) + "," +
                std::to_string(std::lround(w.yMin * 10)) + "\n";
    return text;
}

}  // namespace

class PdfPrinterTest : public QObject {
    Q_OBJECT
private slots:
    void streamedPdfIsTheSavedPreview_data();
    void streamedPdfIsTheSavedPreview();
    void failedJobLeavesTheFileAsItWas();
};

void PdfPrinterTest::streamedPdfIsTheSavedPreview_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("dpi");
    QTest::newRow("WIN Portrait 9pt, letter") << 0 << int(QPageSize::Letter) << false << 300;
    QTest::newRow("WIN Portrait 7pt, legal, 600 dpi") << 2 << int(QPageSize::Legal) << false << 600;
    QTest::newRow("WIN Landscape 7pt, A4") << 3 << int(QPageSize::A4) << false << 300;
    QTest::newRow("WIN Portrait 9pt on a landscape printer") << 0 << int(QPageSize::Letter) << true << 300;
}

void PdfPrinterTest::streamedPdfIsTheSavedPreview() {
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(bool, landscape);
    QFETCH(int, dpi);
    QTemporaryDir dir;
    const PrintRequest request = dayJob(dir, mode);
    const PreviewPaper on =
        paper(QPageSize::PageSizeId(size), landscape ? Orientation::Landscape : Orientation::Portrait, dpi);

    const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
    {
        PdfPrinter pdf(streamed, on);
        test::RecordingSpooler spooler;
        UncountedEvents events;
        const PrintOutcome drawn = runPrintJob(request, pdf, spooler, events);
        QCOMPARE(int(drawn.status), int(PrintOutcome::Status::Printed));
        QVERIFY(pdf.written());
        QVERIFY(spooler.jobs.empty());
    }
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    PreparedJob kept = prepareJob(request, canvasPage(on));
    QCOMPARE(int(kept.outcome.status), int(PrintOutcome::Status::Printed));
    QCOMPARE(writePreviewPdf(*previewPages(std::move(kept), on.layout), saved), QString());

    const std::vector<test::PdfPage> a = test::readPdfText(streamed.toStdString());
    const std::vector<test::PdfPage> b = test::readPdfText(saved.toStdString());
    QVERIFY(a.size() >= 10);
    QCOMPARE(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        QCOMPARE(a[k].width, b[k].width);
        QCOMPARE(a[k].height, b[k].height);
        QVERIFY(!a[k].words.empty());
        QCOMPARE(words(a[k]), words(b[k]));
    }
}

// A job that stops part-way, and a file that cannot be made: the name keeps
// what it had and no part file stays beside it.
void PdfPrinterTest::failedJobLeavesTheFileAsItWas() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("day.pdf"));
    {
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("yesterday");
    }
    const PreviewPaper on = paper(QPageSize::Letter, Orientation::Portrait, 300);
    {
        PdfPrinter pdf(name, on);
        pdf.beginDoc();
        pdf.textOut(0, 0, "half a job");
        pdf.newPage();
        pdf.abortDoc();
        QVERIFY(!pdf.written());
    }
    {
        PdfPrinter pdf(name, on);
        pdf.beginDoc();
        pdf.textOut(0, 0, "the renderer threw");
    }
    QFile kept(name);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("yesterday"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("day.pdf")});

    const QString nowhere = dir.filePath(QStringLiteral("no such folder/day.pdf"));
    PdfPrinter pdf(nowhere, on);
    try {
        pdf.beginDoc();
        QFAIL("a PDF file in a missing folder was begun");
    } catch (const std::exception& e) {
        QVERIFY2(QString::fromLocal8Bit(e.what()).startsWith(
                     QStringLiteral("Cannot write the PDF file \"%1\"").arg(nowhere)),
                 e.what());
    }
}

QTEST_MAIN(PdfPrinterTest)
#include "preview_pdfprinter_test.moc"
