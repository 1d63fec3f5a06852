// The scratch editor: OK saves the memo and rescales the odds tables; closing
// by the title bar writes nothing; code page 437 bytes come back unchanged;
// no selection or a missing report gives a message naming it.
#include "DialogFakes.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/EditForm.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

namespace {
// Builds one line of an odds table: the name padded to 69 bytes (resize would also cut a longer
// one), then the two odds with a dash between them, a space and the box side. With odds four
// characters wide that is 69 + 4 + 1 + 4 + 2 = 80 bytes; a name with its own bytes above 7F still
// counts one column a byte.
std::string entry(const std::string& name, const std::string& first, const std::string& second) {
    std::string line = name;
    line.resize(69, ' ');
    return line + first + "-" + second + " \xB3";
}
// The top border comes to the same 80 bytes as the entries: 69 of padded title and 11 of box
// characters.
const std::string kHeader = [] {
    std::string line = "\xDA Odds";
    line.resize(69, ' ');
    return line + "\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xBF";
}();

// Goes by object name, so it serves a dialog handed to whenModal as well as an editor that was
// built but not shown.
QPlainTextEdit* memo(QWidget* dialog) {
    return dialog->findChild<QPlainTextEdit*>("EditMemo");
}

// Puts "!" at the start of memo line `row`.
void markLine(QPlainTextEdit* edit, int row) {
    QTextCursor cursor(edit->document()->findBlockByNumber(row));
    cursor.movePosition(QTextCursor::StartOfBlock);
    // One character is swapped for another, not added, so an odds entry keeps its 80 columns.
    cursor.deleteChar();
    cursor.insertText("!");
}
}  // namespace

// The tests arm whenModal with the steps to take in the dialog and then make the call that opens
// it. The order matters: that call comes back after the dialog has closed, so the steps must
// already be waiting. What came of it is then checked on the report file and on the view.
class DialogsEditorTest : public QObject {
    Q_OBJECT

    struct Fixture : BrowseFixture {
        std::string report;
        Fixture() {
            // The day comes first; its report is then overwritten with a small known table and
            // selected, so that the Edit command acts on this text.
            setUpDay(state, view, base.path(), {"A01Tam"});
            report = base.path() + "A01Tam";
            const std::string text =
                "\f@A01Tam report\r\n" + kHeader + "\r\n" + entry("1 Alpha", " 1.0", " 1.0") + "\r\n" +
                entry("2 Bravo", " 1.0", " 1.0") + "\r\n" + entry("3 Charlie \x82\xFF", " 2.0", " 2.0") +
                "\r\n" + "\xC0\xC4\xD9 end of table\r\n";
            writeAllBytesSafely(report, text);
            view.selection = view.indexOf("A01Tam");
        }
    };

private slots:
    // Both dialogs follow one rule: the client area is the outer size (Edit
    // 794 x 458, Options 574 x 460) less the frame, 8 x 34.
    void clientAreaIsTheOuterSizeLessTheFrame() {
        TEditForm editor;
        QCOMPARE(editor.size(), QSize(794 - 8, 458 - 34));
        // The memo reaches 118 + 660 = 778 across and 420 down, inside the 786 x 424 client area.
        QCOMPARE(memo(&editor)->geometry(), QRect(118, 0, 660, 420));
        QCOMPARE(editor.findChild<QPushButton*>("EditOK")->geometry(), QRect(0, 360, 108, 54));
        AppState state;
        TOptionsForm options(state);
        QCOMPARE(options.size(), QSize(574 - 8, 460 - 34));
    }

    void okSavesTheMemoAndRescales() {
        Fixture f;
        whenModal([](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Edit"));
            auto* edit = memo(dialog);
            QVERIFY(!edit->isReadOnly());
            // Heading, table header, three entries and the end line; the closing CR LF must not
            // open a seventh block. Blocks count from 0, so the third entry is block 4.
            QCOMPARE(edit->document()->blockCount(), 6);
            QCOMPARE(edit->document()->findBlockByNumber(4).text(),
                     fromCp437(entry("3 Charlie \x82\xFF", " 2.0", " 2.0")));
            QTest::mouseClick(dialog->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        f.controller.menuEditClick();
        // The expected odds fit chances of 1 / (odds + 1) scaled to a sum of 1. Before: 0.5 + 0.5
        // + 0.333 = 1.333. Alpha gets 0.5 / 1.333 = 0.375, odds of 1.67, shown as 1.7; Charlie
        // gets 0.333 / 1.333 = 0.25, odds of 3.0.
        const std::string expected =
            "\f@A01Tam report\r\n" + kHeader + "\r\n" + entry("1 Alpha", " 1.7", " 1.7") + "\r\n" +
            entry("2 Bravo", " 1.7", " 1.7") + "\r\n" + entry("3 Charlie \x82\xFF", " 3.0", " 3.0") + "\r\n" +
            "\xC0\xC4\xD9 end of table\r\n";
        QCOMPARE(readAllBytes(f.report), expected);
        QCOMPARE(f.view.viewer, expected);
        QCOMPARE(f.state.currentViewPath, f.report);
        QVERIFY(!fileExists(f.base.path() + "Quarnell.TMP"));
        QVERIFY(f.view.messages.empty());
        QCOMPARE(f.view.focusCalls, 1);

        // A scratch typed into the third entry drops it; the others rescale to 1.0.
        whenModal([](QWidget* dialog) {
            // The mark replaces the "3" of Charlie's line. With that entry gone the two equal ones
            // share the whole, 0.5 each, which gives 1.0 again.
            markLine(memo(dialog), 4);
            QTest::mouseClick(dialog->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        f.controller.menuEditClick();
        QCOMPARE(readAllLines(f.report),
                 (std::vector<std::string>{"\f@A01Tam report", kHeader, entry("1 Alpha", " 1.0", " 1.0"),
                                           entry("2 Bravo", " 1.0", " 1.0"), "\xC0\xC4\xD9 end of table"}));
    }

    void titleBarCloseWritesNothing() {
        Fixture f;
        const std::string before = readAllBytes(f.report);
        // The time stamp is compared as well as the bytes, since saving the same text again would
        // leave the bytes equal.
        const auto stamp = std::filesystem::last_write_time(f.report);
        whenModal([](QWidget* dialog) {
            markLine(memo(dialog), 2);
            // Escape keeps the editor open with the typed mark.
            QTest::keyClick(memo(dialog), Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            QVERIFY(memo(dialog)->document()->findBlockByNumber(2).text().startsWith('!'));
            dialog->close();
        });
        f.controller.menuEditClick();
        QCOMPARE(readAllBytes(f.report), before);
        QCOMPARE(std::filesystem::last_write_time(f.report), stamp);
        // The fixture puts nothing in the viewer, so text here would mean that closing had shown
        // the report again.
        QVERIFY(f.view.viewer.empty());
        QVERIFY(!fileExists(f.base.path() + "Quarnell.TMP"));
    }

    void editTextKeepsEveryByteAndJoinsLinesWithCrLf() {
        TEditForm editor;
        std::string all;
        // Starts at 0, so NUL is among the 253 bytes. CR and LF are left out because they would
        // split the line, and 26 is left out too.
        for (int b = 0; b < 256; ++b)
            if (b != '\n' && b != '\r' && b != 26) all.push_back(static_cast<char>(b));
        // Three line ends in one text: CR LF, a bare LF and none at all. Each must come back as CR
        // LF.
        std::string bytes = "first\r\n" + all + "\nlast without end";
        whenModal([](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        QVERIFY(editor.editText(bytes));
        QCOMPARE(bytes, "first\r\n" + all + "\r\nlast without end\r\n");

        // Shift+Return breaks a line like Return does.
        std::string broken = "ab\r\n";
        whenModal([](QWidget* dialog) {
            QTextCursor cursor = memo(dialog)->textCursor();
            // Between "a" and "b". Qt's own Shift+Return puts a line separator, U+2028, inside the
            // block, and code page 437 has no such character; the result must be an ordinary CR
            // LF.
            cursor.setPosition(1);
            memo(dialog)->setTextCursor(cursor);
            QTest::keyClick(memo(dialog), Qt::Key_Return, Qt::ShiftModifier);
            QTest::mouseClick(dialog->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        QVERIFY(editor.editText(broken));
        QCOMPARE(broken, std::string("a\r\nb\r\n"));

        // The refused case: editText returns false and leaves the caller's string as it was.
        std::string untouched = "a\r\n";
        whenModal([](QWidget* dialog) { dialog->close(); });
        QVERIFY(!editor.editText(untouched));
        QCOMPARE(untouched, std::string("a\r\n"));
    }

    // Access keys and other modified keys the editor has no use for type
    // nothing: a stray letter would lengthen an odds line and end its table.
    void modifiedKeysTypeNothing_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Alt+O") << 'o' << Qt::KeyboardModifiers(Qt::AltModifier) << QString();
        QTest::newRow("Alt+Shift+S") << 'S' << (Qt::AltModifier | Qt::ShiftModifier) << QString();
        QTest::newRow("Ctrl+Alt+K") << 'k' << (Qt::ControlModifier | Qt::AltModifier) << QString();
        QTest::newRow("Meta+A") << 'a' << Qt::KeyboardModifiers(Qt::MetaModifier) << QString();
        QTest::newRow("Ctrl+I (a tab)") << '\t' << Qt::KeyboardModifiers(Qt::ControlModifier) << QString();
        QTest::newRow("o") << 'o' << Qt::KeyboardModifiers() << QString("o");
        QTest::newRow("Shift+S") << 'S' << Qt::KeyboardModifiers(Qt::ShiftModifier) << QString("S");
        // Shift and the keypad flag are modifiers too, yet these keys must still type; a check for
        // "no modifiers at all" would fail the last rows.
        QTest::newRow("keypad 7") << '7' << Qt::KeyboardModifiers(Qt::KeypadModifier) << QString("7");
        QTest::newRow("!") << '!' << Qt::KeyboardModifiers(Qt::ShiftModifier) << QString("!");
    }

    void modifiedKeysTypeNothing() {
        QFETCH(char, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, typed);
        TEditForm editor;
        std::string bytes = "line\r\n";
        whenModal([&](QWidget* dialog) {
            auto* edit = memo(dialog);
            edit->moveCursor(QTextCursor::End);
            if (key == '\t') {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_I, modifiers, "\t");
                QApplication::sendEvent(edit, &press);
            } else {
                QTest::keyClick(edit, key, modifiers);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        QVERIFY(editor.editText(bytes));
        QCOMPARE(QString::fromStdString(bytes), "line" + typed + "\r\n");
    }

    // A character code page 437 lacks is refused with a word, typed or
    // pasted, never saved as "?"; one the code page has goes in as typed.
    void charactersOutsideTheCodePageAreRefused() {
        TEditForm editor;
        std::string bytes = "line\r\n";
        QString typedNote, pastedNote;
        whenModal([&](QWidget* dialog) {
            auto* edit = memo(dialog);
            auto* note = dialog->findChild<QLabel*>("EditNote");
            QVERIFY(note->text().isEmpty());
            edit->moveCursor(QTextCursor::End);
            for (const QChar ch : QString::fromUtf8("a\u20ACb\u2502")) {  // the euro sign, a box line
                // The character travels as the text of the event; no key code is needed, which
                // lets the test type characters that a keyboard may lack.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(edit, &press);
            }
            // Read after "b" and the box line were accepted, so the note about the euro sign must
            // outlast the good characters typed after it.
            typedNote = note->text();
            // The line break, the space and the accented letter are in the code page or lay text
            // out, but the two quotes are not: the paste is refused whole, and none of it shows up
            // in the saved bytes.
            QApplication::clipboard()->setText(QString::fromUtf8("\n\u201Cquoted\u201D \u00E9"));
            edit->paste();
            pastedNote = note->text();
            QApplication::clipboard()->setText(QString::fromUtf8("\n\u00E9t\u00E9"));
            edit->paste();
            QTest::mouseClick(dialog->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        QVERIFY(editor.editText(bytes));
        // The box line is saved as B3 and the accented letter as 82. The second paste starts with
        // a line break, so it forms a line of its own.
        QCOMPARE(bytes, std::string("lineab\xB3\r\n\x82t\x82\r\n"));
        QCOMPARE(typedNote, QString::fromUtf8(
                                "Not typed: \"\u20AC\" is not in code page 437, the reports' characters."));
        QCOMPARE(pastedNote, QString::fromUtf8("Not pasted: \"\u201C\", \"\u201D\" are not in code page 437, "
                                               "the reports' characters."));
    }

    void noReportToEditGivesAMessage() {
        Fixture f;
        // Three ways to have no report: no selection, an empty entry, and a file that is gone. No
        // whenModal is armed, as no editor should open.
        f.view.selection = -1;
        f.controller.menuEditClick();
        f.view.selection = 1;  // an empty filler entry
        QVERIFY(f.view.entries[1].text.empty());
        f.controller.menuEditClick();
        f.view.selection = f.view.indexOf("A01Tam");
        removeFile(f.report);
        f.controller.menuEditClick();
        QCOMPARE(f.view.messages.size(), size_t(3));
        // The third message belongs to the deleted file and must give its full path.
        QVERIFY(f.view.messages[2].find(f.report) != std::string::npos);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

// Supplies the QApplication that the dialogs and the clipboard need. The moc include has to follow
// the class, because a Q_OBJECT class declared in a source file has its generated code compiled
// there.
QTEST_MAIN(DialogsEditorTest)
#include "ui_editform_test.moc"
