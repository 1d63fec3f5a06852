// A canvas job drawn straight into a PDF file (PdfPrinter, what `--print
// --pdf` does in the WIN modes) gives the very PDF that the preview's Save as
// PDF writes from the same job's recorded sheets: the same pages, paper and
// words at the same places. A job that fails leaves the file at its name as
// it was.
#include "preview/qt/PdfPrinter.h"
#include "preview/qt/PreviewPages.h"
#include "print/CanvasRenderer.h"
#include "print/CanvasSheets.h"
#include "tests/support/PdfText.h"

#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageSize>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace quarnell;

namespace {

// Report pages of several lengths, with box-drawing bytes and a form feed
// inside a page as reports have them.
std::string printFile() {
    std::string prn;
    for (int lines : {40, 230, 1, 95}) {
        for (int k = 1; k <= lines; ++k)
            prn += k % 9 == 0 ? "\r\n" : "Line " + std::to_string(k) + " \xC4\xB3 Tampa Bay 6f 1:11.2\r\n";
        prn += "\x0C";
    }
    return prn;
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
    QTest::addColumn<char>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("dpi");
    QTest::newRow("WIN Portrait 9pt, letter") << 'J' << int(QPageSize::Letter) << false << 300;
    QTest::newRow("WIN Portrait 7pt, legal, 600 dpi") << 'H' << int(QPageSize::Legal) << false << 600;
    QTest::newRow("WIN Landscape 7pt, A4") << 'G' << int(QPageSize::A4) << false << 300;
    QTest::newRow("WIN Portrait 9pt on a landscape printer") << 'J' << int(QPageSize::Letter) << true << 300;
}

void PdfPrinterTest::streamedPdfIsTheSavedPreview() {
    QFETCH(char, code);
    QFETCH(int, size);
    QFETCH(bool, landscape);
    QFETCH(int, dpi);
    QTemporaryDir dir;
    const std::string prn = dir.filePath(QStringLiteral("Quarnell.PRN")).toStdString();
    std::ofstream(prn, std::ios::binary) << printFile();
    const PreviewPaper on =
        paper(QPageSize::PageSizeId(size), landscape ? Orientation::Landscape : Orientation::Portrait, dpi);

    const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
    bool legal = false;
    {
        PdfPrinter pdf(streamed, on);
        printOnCanvas(pdf, prn, code, legal);
        QVERIFY(pdf.written());
    }
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    const CanvasPage page = canvasPage(on);
    auto sheets = std::make_unique<CanvasSheets>(page.width, page.height, page.dotsPerInch, page.orientation);
    printOnCanvas(*sheets, prn, code, legal);
    const CanvasPreviewPages pages(std::move(sheets), on.layout);
    QCOMPARE(writePreviewPdf(pages, saved), QString());

    const std::vector<test::PdfPage> a = test::readPdfText(streamed.toStdString());
    const std::vector<test::PdfPage> b = test::readPdfText(saved.toStdString());
    QVERIFY(a.size() >= 4);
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
