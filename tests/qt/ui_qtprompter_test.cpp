// The text input box and message box over Qt: caption and prompt shown, the
// typed answer returned, Cancel as no answer.
#include "DialogFakes.h"
#include "ui/qt/QtPrompter.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

// Drives the prompter's real Qt dialogs without a user. Each test first hands whenModal a
// callback, then makes the prompter call, which gives its result only after the box has closed.
// The callback gets the open box as a plain QWidget, casts it to the expected dialog class, checks
// what it shows and closes it by accept, reject or a button click. The order matters: a callback
// set after the call would come too late to answer it.
class DialogsPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void asksWithCaptionAndPrompt() {
        QWidget parent;
        QtPrompter prompter(&parent);
        whenModal([](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            QVERIFY(box != nullptr);
            QCOMPARE(box->windowTitle(), QString("Save File"));
            QCOMPARE(box->labelText(), QString("Save Quarnell.TXT as: "));
            QCOMPARE(box->textValue(), QString());
            box->setTextValue("MONDAY.TXT");
            box->accept();
        });
        QCOMPARE(prompter.askText("Save File", "Save Quarnell.TXT as: "),
                 std::optional<std::string>("MONDAY.TXT"));

        // Text is typed before the reject, so the result must be nullopt and not "typed":
        // cancelling drops whatever the box holds.
        whenModal([](QWidget* modal) {
            qobject_cast<QInputDialog*>(modal)->setTextValue("typed");
            qobject_cast<QInputDialog*>(modal)->reject();
        });
        QCOMPARE(prompter.askText("Load File", "Load Quarnell.TXT from: "), std::nullopt);
    }

    // The saved archives in an editable list, in the order given, the first
    // one chosen; a refused name comes back in the box.
    void namesAreOfferedInAnEditableList() {
        QWidget parent;
        QtPrompter prompter(&parent);
        whenModal([](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            QVERIFY(box != nullptr);
            QCOMPARE(box->comboBoxItems(), QStringList({"NEWEST", "OLDEST"}));
            QVERIFY(box->isComboBoxEditable());
            QCOMPARE(box->textValue(), QString("NEWEST"));
            box->accept();
        });
        // The third field is the text to start with. Empty here, it leaves the first name,
        // "NEWEST", in the box, and accepting unchanged returns that.
        QCOMPARE(prompter.askName({"Load File", "Load Quarnell.TXT from: ", "", {"NEWEST", "OLDEST"}}),
                 std::optional<std::string>("NEWEST"));
        whenModal([](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            QCOMPARE(box->textValue(), QString("NOSUCH"));
            // "OLD" is only the beginning of "OLDEST": the answer must be the text as typed,
            // neither completed to a listed name nor refused for not being in the list.
            box->setTextValue("OLD");
            box->accept();
        });
        QCOMPARE(prompter.askName({"Load File", "Load Quarnell.TXT from: ", "NOSUCH", {"NEWEST", "OLDEST"}}),
                 std::optional<std::string>("OLD"));
    }

    void confirmIsOkOrCancel_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("answer");
        // The button travels as an int column and is cast back to StandardButton before the click.
        QTest::newRow("OK") << int(QMessageBox::Ok) << true;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    }

    void confirmIsOkOrCancel() {
        QFETCH(int, button);
        QFETCH(bool, answer);
        QWidget parent;
        QtPrompter prompter(&parent);
        whenModal([button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            QCOMPARE(box->windowTitle(), QString("Save File"));
            QCOMPARE(box->text(), QString("\"/x/Archive/DAY\" already exists. Replace it?"));
            // Cancel is the default button, so pressing Enter at once does not confirm the
            // replacement. The cast gives both sides of QCOMPARE the same pointer type.
            QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Cancel));
            box->button(static_cast<QMessageBox::StandardButton>(button))->click();
        });
        QCOMPARE(prompter.confirm("Save File", "\"/x/Archive/DAY\" already exists. Replace it?"), answer);
    }

    void showsTheMessage() {
        QWidget parent;
        QtPrompter prompter(&parent);
        // Filled in by the callback while the box is open and compared after showMessage returns.
        // If no box came up it would stay empty and the comparison would fail.
        QString shown;
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            shown = box->text();
            box->accept();
        });
        prompter.showMessage("Cannot create file \"/x/Archive/DAY\": No such file or directory");
        QCOMPARE(shown, QString("Cannot create file \"/x/Archive/DAY\": No such file or directory"));
    }
};

QTEST_MAIN(DialogsPrompterTest)
#include "ui_qtprompter_test.moc"
