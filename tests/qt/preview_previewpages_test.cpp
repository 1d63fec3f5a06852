// The sheets of a PCL job as the preview draws them and as its PDF copies
// out: the face sized by the pitch as the printer sizes it, the byte 0x02 as
// its glyph in its own cell, and the PDF's text as the sheet reads, spaces as
// spaces and box drawing as the box characters.
#include "preview/qt/PdfTextMap.h"
#include "preview/qt/PreviewPages.h"
#include "print/PclRenderer.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempFolder.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextItem>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace quarnell;

namespace {

// Records the text the painter draws, in points on the paper, beside the
// real drawing: each item's text, where it starts, its face's height and the
// advance of its cells.
class RecordingEngine : public QPaintEngine {
public:
    struct Text {
        QString text;
        QPointF at;
        double em = 0;
        double cell = 0;
    };
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRectF*, int count) override { countBoxes(count); }
    void drawRects(const QRect*, int count) override { countBoxes(count); }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QTransform t = painter()->combinedTransform();
        const double advance = QFontMetricsF(item.font()).horizontalAdvance(QLatin1Char('M'));
        texts.push_back({item.text(), t.map(p), item.font().pixelSize() * t.m22(), advance * t.m11()});
    }
    Type type() const override { return User; }

    std::vector<Text> texts;
    int boxes = 0;  // the red frames of marks

private:
    void countBoxes(int count) {
        if (painter()->pen().style() != Qt::NoPen && painter()->pen().color() == Qt::red) boxes += count;
    }
};

// A paper of points.
class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight: return 1224;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 72;
            case PdmDepth: return 32;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
            default: return QPaintDevice::metric(metric);
        }
    }
};

// A B report's first line, a table line with runs of spaces and a box.
const std::string kReport =
    "\x02"
    "B-Report SAR    Race  1\r\n"
    "PP  Horse            Odds\r\n"
    "\xDA\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xBF\r\n"
    "\xB3 1\xB3 5-2   \xB3\r\n";
const QStringList kSheetLines{QString::fromUtf8("☻B-Report SAR    Race  1"),
                              QStringLiteral("PP  Horse            Odds"), QString::fromUtf8("┌──┬─────┐"),
                              QString::fromUtf8("│ 1│ 5-2   │")};

std::string pclOf(const std::string& prn, char code) {
    testing::TempFolder folder;
    renderPclJob(folder.write("Quarnell.PRN", prn), folder.file("Quarnell.PCL"), code, false, false);
    return folder.read("Quarnell.PCL");
}

}  // namespace

class PreviewPagesTest : public QObject {
    Q_OBJECT
private slots:
    void faceSizedByPitchAndByte02InItsCell_data();
    void faceSizedByPitchAndByte02InItsCell();
    void pdfCopiesAsTheSheetReads();
    void textMapFilterMendsOnlyTheSpaceGlyph();
};

void PreviewPagesTest::faceSizedByPitchAndByte02InItsCell_data() {
    QTest::addColumn<char>("code");
    QTest::addColumn<double>("em");    // points
    QTest::addColumn<double>("cell");  // points
    QTest::addColumn<QPointF>("first");
    // The first line's left edge and baseline: the logical page's origin
    // (0.25 in across portrait, 0.2 in landscape; 0.5 in down) plus the cursor.
    QTest::newRow("PCL Portrait 6pt") << 'H' << 7.2 << 72 / 16.67 << QPointF(18 + 108, 36 + 9);
    QTest::newRow("PCL Landscape 6pt") << 'G' << 7.2 << 72 / 16.67 << QPointF(14.4 + 18, 36 + 9);
    QTest::newRow("PCL Portrait 10pt") << 'J' << 10.0 << 6.0 << QPointF(18 + 54, 36 + 9);
}

void PreviewPagesTest::faceSizedByPitchAndByte02InItsCell() {
    QFETCH(char, code);
    QFETCH(double, em);
    QFETCH(double, cell);
    QFETCH(QPointF, first);
    const PclPreviewPages pages(pclOf(kReport, code));
    QCOMPARE(pages.count(), 1);
    RecordingDevice device;
    {
        QPainter painter(&device);
        pages.draw(painter, 0);
    }
    const std::vector<RecordingEngine::Text>& texts = device.engine.texts;
    QCOMPARE(int(texts.size()), kSheetLines.size());  // one item a line: every glyph from the one face
    QCOMPARE(device.engine.boxes, 0);                 // no mark
    for (std::size_t k = 0; k < texts.size(); ++k) {
        QCOMPARE(texts[k].text, kSheetLines[int(k)]);
        QVERIFY2(std::abs(texts[k].em - em) < 0.01, qPrintable(QString::number(texts[k].em)));
        QVERIFY2(std::abs(texts[k].cell - cell) < 0.001, qPrintable(QString::number(texts[k].cell)));
        QVERIFY(std::abs(texts[k].at.x() - first.x()) < 0.01);
    }
    // The face stands in the first cell, the letters from the next on.
    QVERIFY(std::abs(texts[0].at.y() - first.y()) < 0.01);
}

// What a PDF viewer copies comes from the text maps of the PDF's fonts: each
// glyph drawn maps to one character. The space glyph must map to a space, and
// every word stands at its own column, as on the sheet.
void PreviewPagesTest::pdfCopiesAsTheSheetReads() {
    testing::TempFolder folder;
    const std::string pdf = folder.file("sheet.pdf");
    QCOMPARE(writePreviewPdf(PclPreviewPages(pclOf(kReport, 'H')), QString::fromStdString(pdf)), QString());

    // The characters of every glyph of the maps (written uncompressed).
    const std::string bytes = folder.read("sheet.pdf");
    QStringList characters;
    static const QRegularExpression entry(QStringLiteral("<([0-9A-F]{4})>"));
    for (std::size_t begin = bytes.find("beginbfrange"); begin != std::string::npos;
         begin = bytes.find("beginbfrange", begin + 1)) {
        const std::size_t end = bytes.find("endbfrange", begin);
        QVERIFY(end != std::string::npos);
        for (const QString& line : QString::fromLatin1(bytes.substr(begin, end - begin)).split('\n')) {
            QStringList codes;
            for (const QRegularExpressionMatch& m : entry.globalMatch(line)) codes << m.captured(1);
            if (codes.size() >= 3) characters += codes.mid(2);  // <first> <last> then the characters
        }
    }
    QVERIFY(!characters.isEmpty());
    QVERIFY(characters.contains(QStringLiteral("0020")));
    QVERIFY2(!characters.contains(QStringLiteral("0009")), qPrintable(characters.join(' ')));

    // Each word of the sheet in its column: 72 / 16.67 points a cell from the left edge.
    const std::vector<test::PdfPage> pages = test::readPdfText(pdf);
    QCOMPARE(int(pages.size()), 1);
    std::vector<std::pair<QString, int>> expected, found;  // word, column
    for (const QString& line : kSheetLines) {
        static const QRegularExpression word(QStringLiteral("\\S+"));
        for (const QRegularExpressionMatch& m : word.globalMatch(line))
            expected.emplace_back(m.captured(), m.capturedStart());
    }
    for (const test::PdfWord& word : pages[0].words) {
        const double column = (word.xMin - 126) / (72 / 16.67);
        QVERIFY2(std::abs(column - std::round(column)) < 0.01, word.text.c_str());
        found.emplace_back(QString::fromStdString(word.text), int(std::lround(column)));
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(found, expected);
}

// The filter changes the character of a single glyph that is a tab, in the
// ranges of a text map only, and keeps every length, however the writer cuts
// the bytes into writes.
void PreviewPagesTest::textMapFilterMendsOnlyTheSpaceGlyph() {
    const std::string head = "1 0 obj <0009> stream x\nendcodespacerange\n4 beginbfrange\n";
    const std::string tail = "endbfrange\nendcmap\n<0009> [<0009>]\n";
    const std::string ranges =
        "<0000> <0000> <0000>\n"
        "<0001> <0004> [<0041> <0009> <2500> <0009> ]\n"
        "<0005> <0005> <0009>\n"
        "<0006> <000F> <0009>\n"  // consecutive characters from U+0009: kept
        "<0009> <0009> <0041>\n";
    const std::string mended =
        "<0000> <0000> <0000>\n"
        "<0001> <0004> [<0041> <0020> <2500> <0020> ]\n"
        "<0005> <0005> <0020>\n"
        "<0006> <000F> <0009>\n"
        "<0009> <0009> <0041>\n";
    const std::string input = head + ranges + tail + head + ranges + tail;
    const std::string expected = head + mended + tail + head + mended + tail;
    for (std::size_t piece = 1; piece <= input.size(); ++piece) {
        std::string out;
        PdfTextMapFilter filter([&out](std::string_view bytes) { out.append(bytes); });
        for (std::size_t at = 0; at < input.size(); at += piece)
            filter.write(std::string_view(input).substr(at, piece));
        filter.finish();
        QCOMPARE(out, expected);
    }
    // A list of ranges cut off at the end passes on as it is.
    std::string out;
    PdfTextMapFilter filter([&out](std::string_view bytes) { out.append(bytes); });
    filter.write(head + ranges);
    filter.finish();
    QCOMPARE(out, head + ranges);
}

QTEST_MAIN(PreviewPagesTest)
#include "preview_previewpages_test.moc"
