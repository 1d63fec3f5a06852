// The browsing commands on the real main window started on a temporary
// profile: options OK keeps the list as the user left it, the scratch editor
// shows its result in the viewer, and an archive round trip.
#include "app_TestDay.h"

#include "DialogFakes.h"
#include "ui/qt/BrowseController.h"
#include "ui/qt/EditForm.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/OptionsForm.h"

#include <QPushButton>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

// Drives a BrowseController against a real started main window and checks the outcome in three
// places: the list entries, the viewer's text and the files of the profile. Each case builds its
// own Fixture, so marks, edited reports and archives never carry over from one case to the next.
// Input for a dialog has to be arranged first, as a whenModal callback or as prompter answers,
// because the controller call that needs it runs the whole dialog before it returns.
class DialogsMainFormTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // The order of these members matters: they are destroyed in reverse, so the controller
        // goes before the forms it was given, the forms before their parent window, and the
        // profile last.
        TempProfile profile;
        std::unique_ptr<StartedWindow> window;
        std::unique_ptr<TOptionsForm> options;
        std::unique_ptr<TEditForm> editor;
        ScriptedPrompter prompter;
        std::unique_ptr<BrowseController> controller;
        Fixture() {
            // The window lists the day's reports as soon as it is built, so the day file has to be
            // in the profile first.
            writeTestDayFile(profile);
            window = std::make_unique<StartedWindow>();
            options = std::make_unique<TOptionsForm>(window->state, window->form.get());
            editor = std::make_unique<TEditForm>(window->form.get());
            controller =
                std::make_unique<BrowseController>(window->state, *window->form, *options, *editor, prompter);
        }
        TMainForm& form() { return *window->form; }
        // Gives the first entry with exactly this text, or -1 when there is none. Callers that use
        // the result as an index need a name that is in the test day.
        int indexOf(const std::string& text) {
            const auto entries = form().listEntries();
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].text == text) return static_cast<int>(i);
            return -1;
        }
    };

private slots:
    void optionsOkKeepsTheUsersMarksAndSelection() {
        Fixture f;
        QVERIFY2(f.window->messages.isEmpty(), qPrintable(f.window->messages.join("\n")));
        auto entries = f.form().listEntries();
        // One mark is set and another cleared, so a list rebuilt with all marks on or all marks
        // off would not match.
        entries[static_cast<size_t>(f.indexOf("X02Del"))].checked = true;
        entries[static_cast<size_t>(f.indexOf("E01Tam02"))].checked = false;
        f.form().setListEntries(entries, f.indexOf("A02Del"));
        whenModal([](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>("OptionsOk"), Qt::LeftButton);
        });
        f.controller->optionsMenuClick();
        QCOMPARE(f.form().listEntries(), entries);
        QCOMPARE(f.form().selectedIndex(), f.indexOf("A02Del"));
        QCOMPARE(f.form().viewer()->toPlainText(), QString("\f@A02Del\nDel A report"));
        QCOMPARE(f.window->state.currentViewPath, f.profile.path("A02Del"));
        QVERIFY(f.window->messages.isEmpty());
    }

    void editedReportIsShownInTheViewer() {
        Fixture f;
        // The same entries go back in, so only the selection changes; it picks the report that the
        // editor opens.
        f.form().setListEntries(f.form().listEntries(), f.indexOf("X01Tam"));
        whenModal([](QWidget* dialog) {
            auto* memo = dialog->findChild<QPlainTextEdit*>("EditMemo");
            memo->moveCursor(QTextCursor::End);
            memo->insertPlainText("\nscratched: none");
            QTest::mouseClick(dialog->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        });
        f.controller->menuEditClick();
        // The inserted text starts with a newline and so becomes a third line. The file has CR LF
        // after each line, the last one included, while the viewer shows plain newlines and none
        // at the end.
        QCOMPARE(f.profile.read("X01Tam"), std::string("\f@X01Tam\r\nTam X report\r\nscratched: none\r\n"));
        QCOMPARE(f.form().viewer()->toPlainText(), QString("\f@X01Tam\nTam X report\nscratched: none"));
        QVERIFY(f.window->messages.isEmpty());
    }

    void archiveRoundTrip() {
        Fixture f;
        f.prompter.answers = {"TAMDEL"};
        f.controller->saveButtonClick();
        // The save works from the marks the window started with: A02Del goes into the archive and
        // X01Tam stays out.
        const std::string archive = f.profile.read("Archive/TAMDEL");
        QVERIFY(archive.find("@X01Tam") == std::string::npos);
        QVERIFY(archive.find("@A02Del") != std::string::npos);

        // With every mark cleared first, the marks found after the load can only come from the
        // load itself.
        f.form().clearAllClick();
        f.prompter.answers = {"TAMDEL"};
        f.controller->loadButtonClick();
        QVERIFY2(f.window->messages.isEmpty(), qPrintable(f.window->messages.join("\n")));
        std::vector<std::string> reports;
        for (const auto& e : f.form().listEntries()) {
            // The list also holds entries without text, which are not reports and need no mark.
            if (e.text.empty()) continue;
            reports.push_back(e.text);
            QVERIFY(e.checked);
        }
        QCOMPARE(reports, (std::vector<std::string>{"E01Tam01", "E01Tam02", "A01Tam", "A02Del"}));
        QCOMPARE(f.window->state.currentViewPath, f.profile.path("E01Tam01"));
    }
};

QTEST_MAIN(DialogsMainFormTest)
#include "app_mainform_browse_test.moc"
