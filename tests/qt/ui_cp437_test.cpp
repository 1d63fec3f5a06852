// The code page 437 glyph table of the viewer and the editor: every byte shows
// as one character of its own and comes back as the same byte; the bytes that
// lay text out stay themselves; the viewer's font draws every glyph.
#include "tests/support/TempProfile.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/MainMemo.h"

#include <QFontMetrics>
#include <QSet>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

class DialogsGlyphsTest : public QObject {
    Q_OBJECT

private slots:
    void glyphs_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("faces to bullet")
            << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08") << QString::fromUtf8("☺☻♥♦♣♠•◘");
        QTest::newRow("male to sun") << QByteArray("\x0B\x0E\x0F") << QString::fromUtf8("♂♫☼");
        QTest::newRow("pointers to arrows")
            << QByteArray("\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F")
            << QString::fromUtf8("►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
        QTest::newRow("house") << QByteArray("\x7F") << QString::fromUtf8("⌂");
        QTest::newRow("layout bytes") << QByteArray("\t\n\f\r", 4) << QString("\t\n\f\r");
        QTest::newRow("NUL") << QByteArray(1, '\0') << QString(QChar(0));
        QTest::newRow("ASCII") << QByteArray(" @Az~") << QString(" @Az~");
        QTest::newRow("accents and boxes")
            << QByteArray("\x80\xC4\xC9\xDB\xE1\xFE\xFF") << QString::fromUtf8("Ç─╔█ß■\u00A0");
    }

    void glyphs() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const std::string raw(bytes.constData(), static_cast<size_t>(bytes.size()));
        QCOMPARE(fromCp437(raw), shown);
        QCOMPARE(toCp437(shown), raw);
    }

    void everyByteBothWays() {
        QSet<QChar> seen;
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const QString shown = fromCp437(byte);
            QCOMPARE(shown.size(), 1);
            QVERIFY2(!seen.contains(shown.at(0)), qPrintable(QString("byte %1 shares its glyph").arg(b)));
            seen.insert(shown.at(0));
            QCOMPARE(toCp437(shown), byte);
        }
        // A control character pasted into the editor stays its byte; a
        // character outside the table becomes "?".
        QCOMPARE(toCp437(QString(QChar(0x02))), std::string("\x02"));
        QCOMPARE(toCp437(QString::fromUtf8("€○")), std::string("??"));
    }

    // The viewer shows a file of every byte with its glyphs, no empty boxes,
    // and gives back the same bytes.
    void viewerShowsEveryGlyph() {
        TempProfile profile;
        std::string all;
        for (int b = 1; b < 256; ++b)
            if (b != '\n' && b != '\r' && b != 26) all.push_back(static_cast<char>(b));
        profile.write("all.txt", all + "\r\n");
        MainMemo memo;
        QCOMPARE(memo.loadFile(profile.path("all.txt")), 1);
        QCOMPARE(memo.textBytes(), all);
        const QFontMetrics metrics(memo.font());
        for (const QChar ch : memo.toPlainText()) {
            if (ch.unicode() < 0x20) continue;  // layout bytes
            QVERIFY2(metrics.inFont(ch), qPrintable(QString("no glyph for U+%1").arg(ch.unicode(), 4, 16)));
        }
        QCOMPARE(memo.tabStopDistance(), 8 * QFontMetricsF(memo.font()).horizontalAdvance(' '));
    }
};

QTEST_MAIN(DialogsGlyphsTest)
#include "ui_cp437_test.moc"
