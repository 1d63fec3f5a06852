// The text input box and message box over Qt: caption and prompt shown, the
// typed answer returned, Cancel as no answer.
#include "dialogs_fakes.h"
#include "ui/qt/QtPrompter.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

// Plays the user against the real Qt boxes that QtPrompter opens. Each test first queues an action
// with whenModal, then makes the call that blocks; the action checks the open box and accepts or
// rejects it, which lets the call return its result.
class DialogsPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void asksWithCaptionAndPrompt() {
        QWidget parent;
        QtPrompter prompter(&parent);
        // A failed check leaves just this lambda; whenModal then closes the box, so askText still
        // returns.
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

        whenModal([](QWidget* modal) {
            // Text is typed before the reject to show that Cancel drops it: the result is nullopt,
            // not "typed" or an empty string.
            qobject_cast<QInputDialog*>(modal)->setTextValue("typed");
            qobject_cast<QInputDialog*>(modal)->reject();
        });
        QCOMPARE(prompter.askText("Load File", "Load Quarnell.TXT from: "), std::nullopt);
    }

    void showsTheMessage() {
        QWidget parent;
        QtPrompter prompter(&parent);
        // Outlives the box, so the text can be compared after showMessage has returned.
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
#include "dialogs_prompter_test.moc"
