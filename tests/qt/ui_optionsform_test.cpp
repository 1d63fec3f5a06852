// The "Options" dialog driven through the browsing commands: the lists it
// opens with, OK with and without changes, the kinds, Check All / Clear All and
// the performance-lines up-down.
#include "DialogFakes.h"
#include "ui/qt/FittingFont.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QLabel>
#include <QtTest>

using namespace quarnell;
using namespace quarnell::testing;

namespace {
// The controls are reached by object name; renaming one in the dialog breaks these lookups and not
// the build.
QListWidget* list(QWidget* dialog, const char* name) {
    return dialog->findChild<QListWidget*>(name);
}
void clickButton(QWidget* dialog, const char* name) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
}
void setChecked(QListWidget* l, int row, bool checked) {
    l->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
}  // namespace

// The commands run against a day set up in a folder of the test's own. Most tests arm whenModal,
// call optionsMenuClick, which returns once the dialog has closed, and then compare the settings,
// the entries and the reports with what the dialog was told.
class DialogsOptionsTest : public QObject {
    Q_OBJECT

    struct Fixture : BrowseFixture {
        explicit Fixture(const std::vector<std::string>& tags) { setUpDay(state, view, base.path(), tags); }
    };

private slots:
    void opensWithTheSettingsAndOkWithoutChangeKeepsMarksAndSelection() {
        Fixture f({"A01Tam", "X01Tam", "E01Tam", "A02Bel", "B01Tam"});
        // The list has its own order, E before A before X, whatever order the tags came in. B01Tam
        // is missing because kind B is off.
        QCOMPARE(f.view.reportTexts(), (std::vector<std::string>{"E01Tam", "A01Tam", "A02Bel", "X01Tam"}));
        // The user's own marks: an X report checked, an A report unchecked.
        f.view.entries[static_cast<size_t>(f.view.indexOf("X01Tam"))].checked = true;
        f.view.entries[static_cast<size_t>(f.view.indexOf("A01Tam"))].checked = false;
        f.view.selection = f.view.indexOf("A02Bel");
        // Copied after the marks were changed, so the later comparison covers the marks as well as
        // the names.
        const auto before = f.view.entries;
        // A known text, to show that OK puts the selected report into the viewer.
        writeAllBytesSafely(f.base.path() + "A02Bel", "the Bel report\r\n");

        // Most checks after the call would also hold if no dialog had opened, so the flag proves
        // that it did.
        bool seen = false;
        whenModal([&](QWidget* dialog) {
            seen = true;
            QCOMPARE(dialog->windowTitle(), QString("Options"));
            auto* kinds = list(dialog, "ReportOptions");
            QCOMPARE(kinds->count(), 4);
            QCOMPARE(kinds->item(3)->text(), QString("(B)  Quarnell-B"));
            // Rows 0 to 2 are the kinds that are on; row 3, kind B, is off.
            for (int k = 0; k < 4; ++k) QCOMPARE(kinds->item(k)->checkState() == Qt::Checked, k != 3);
            auto* tracks = list(dialog, "TrackOptions");
            // One row for each letter from A to Y, so row 24 is Y. The captions are padded to 24
            // characters.
            QCOMPARE(tracks->count(), 25);
            QCOMPARE(tracks->item(0)->text(), QString("(A) Tam").leftJustified(24));
            QCOMPARE(tracks->item(24)->checkState(), Qt::Checked);
            QCOMPARE(dialog->findChild<QLabel*>("emaxpanel")->text(), QString("7"));
            QCOMPARE(dialog->findChild<QSpinBox*>("emaxupdown")->value(), 7);
            clickButton(dialog, "OptionsOk");
        });
        f.controller.optionsMenuClick();
        QVERIFY(seen);
        QCOMPARE(f.view.entries, before);
        QCOMPARE(f.view.selection, f.view.indexOf("A02Bel"));
        QCOMPARE(f.view.viewer, std::string("the Bel report\r\n"));
        QCOMPARE(f.state.currentViewPath, f.base.path() + "A02Bel");
        QVERIFY(!f.state.perfLinesChanged);
        QCOMPARE(f.state.settings.reportKinds, std::string("AXE"));
        QCOMPARE(f.state.settings.trackLetters, std::string("ABCDEFGHIJKLMNOPQRSTUVWXY"));
        QCOMPARE(f.view.focusCalls, 1);
    }

    void kindBOffAndOnBringsItsReportsBackWithDefaultMarks() {
        Fixture f({"A01Tam", "B01Tam", "B02Tam"});
        f.state.settings.reportKinds = "AXEB";
        // The settings were changed behind the view's back, so its entries have to be built again
        // before they are used.
        f.view.rebuildIndex();
        // Unchecked on purpose: when kind B comes back this mark must be forgotten and the report
        // be checked.
        f.view.entries[static_cast<size_t>(f.view.indexOf("B01Tam"))].checked = false;
        f.view.selection = f.view.indexOf("B02Tam");

        whenModal([](QWidget* dialog) {
            setChecked(list(dialog, "ReportOptions"), 3, false);
            clickButton(dialog, "OptionsOk");
        });
        f.controller.optionsMenuClick();
        QCOMPARE(f.state.settings.reportKinds, std::string("AXE"));
        QCOMPARE(f.view.reportTexts(), std::vector<std::string>{"A01Tam"});
        // The selected report is gone: the selection stays on the first report.
        QCOMPARE(f.view.selection, f.view.indexOf("A01Tam"));

        whenModal([](QWidget* dialog) {
            setChecked(list(dialog, "ReportOptions"), 3, true);
            // Row 1 is kind X. Turning it off while B comes on gives "AEB": the letters follow the
            // order of the rows.
            setChecked(list(dialog, "ReportOptions"), 1, false);
            clickButton(dialog, "OptionsOk");
        });
        f.controller.optionsMenuClick();
        QCOMPARE(f.state.settings.reportKinds, std::string("AEB"));
        QVERIFY(f.view.indexOf("B01Tam") >= 0);
        QVERIFY(f.view.entries[static_cast<size_t>(f.view.indexOf("B01Tam"))].checked);
    }

    void checkAllAndClearAll() {
        Fixture f({"A01Tam", "A02Bel"});
        f.state.settings.trackLetters = "AG";
        f.view.rebuildIndex();
        // With letters A and G on, the Bel report is hidden; checking all tracks has to bring it
        // back.
        QCOMPARE(f.view.reportTexts(), std::vector<std::string>{"A01Tam"});
        whenModal([](QWidget* dialog) {
            clickButton(dialog, "CheckAllTracks");
            clickButton(dialog, "OptionsOk");
        });
        f.controller.optionsMenuClick();
        QCOMPARE(f.state.settings.trackLetters, std::string("ABCDEFGHIJKLMNOPQRSTUVWXY"));
        QCOMPARE(f.view.reportTexts(), (std::vector<std::string>{"A01Tam", "A02Bel"}));

        // Nothing selected before OK: the last empty entry ends selected.
        f.view.selection = -1;
        whenModal([](QWidget* dialog) {
            clickButton(dialog, "ClearAllTracks");
            for (int row = 0; row < list(dialog, "TrackOptions")->count(); ++row)
                QCOMPARE(list(dialog, "TrackOptions")->item(row)->checkState(), Qt::Unchecked);
            clickButton(dialog, "OptionsOk");
        });
        f.controller.optionsMenuClick();
        QCOMPARE(f.state.settings.trackLetters, std::string());
        QVERIFY(f.view.entries.empty());
        // No entry is left to select, so the selection is -1.
        QCOMPARE(f.view.selection, -1);
    }

    void arrowsTakeEffectAtOnceAndTitleBarCloseAppliesNothingElse() {
        Fixture f({"A01Tam", "E01Tam"});
        QCOMPARE(countPerfLines(f.base.path() + "E01Tam"), 10);  // 2 horses, 5 lines each, limit 7
        const auto before = f.view.entries;
        whenModal([](QWidget* dialog) {
            auto* updown = dialog->findChild<QSpinBox*>("emaxupdown");
            // Two steps from 7 make 9. The label follows at once, and the setting is still 9 after
            // the dialog is closed without OK.
            updown->stepUp();
            updown->stepUp();
            QCOMPARE(dialog->findChild<QLabel*>("emaxpanel")->text(), QString("9"));
            // Unlike the number, a kind unchecked here waits for OK, so closing must drop it.
            setChecked(list(dialog, "ReportOptions"), 0, false);
            dialog->close();
        });
        f.controller.optionsMenuClick();
        QCOMPARE(f.state.settings.maxPerfLines, std::uint16_t(9));
        QCOMPARE(f.state.settings.reportKinds, std::string("AXE"));
        QCOMPARE(f.view.entries, before);
        QCOMPARE(f.view.rebuilds, 1);

        // The next opening starts from 9: OK does not cut the reports again.
        whenModal([](QWidget* dialog) {
            // The dialog is filled from the settings at each opening: the kind unchecked before
            // the close is checked again.
            QCOMPARE(list(dialog, "ReportOptions")->item(0)->checkState(), Qt::Checked);
            QCOMPARE(dialog->findChild<QSpinBox*>("emaxupdown")->value(), 9);
            clickButton(dialog, "OptionsOk");
        });
        f.controller.optionsMenuClick();
        QVERIFY(!f.state.perfLinesChanged);

        // Down to 3 with OK: the performance reports are cut again.
        whenModal([](QWidget* dialog) {
            auto* updown = dialog->findChild<QSpinBox*>("emaxupdown");
            // Twenty steps down from 9 would pass zero; the control stops at 1, the low end. Two
            // steps up then make 3.
            for (int i = 0; i < 20; ++i) updown->stepDown();
            QCOMPARE(updown->value(), 1);
            updown->stepUp();
            updown->stepUp();
            clickButton(dialog, "OptionsOk");
        });
        f.controller.optionsMenuClick();
        QCOMPARE(f.state.settings.maxPerfLines, std::uint16_t(3));
        QVERIFY(f.state.perfLinesChanged);
        // Two horses with 5 lines each had 10 lines; a limit of 3 leaves 2 x 3 = 6.
        QCOMPARE(countPerfLines(f.base.path() + "E01Tam"), 6);
    }

    // Every caption of the dialog fits its control at the face the dialog chose.
    void captionsFitTheirControls() {
        AppState state;
        TOptionsForm options(state);
        // Polishing settles the fonts without showing the dialog; measuring before it could use
        // another face.
        options.ensurePolished();
        for (const char* name : {"emaxlabel", "CheckAllTracks", "ClearAllTracks", "OptionsOk"}) {
            auto* control = options.findChild<QWidget*>(name);
            control->ensurePolished();
            // Read as a property, so that labels and buttons go through the same code. The "&"
            // marks an access key and takes no room on the screen.
            const QString caption = control->property("text").toString().remove(u'&');
            QVERIFY2(QFontMetrics(control->font()).horizontalAdvance(caption) <= captionRoom(*control),
                     qPrintable(QString(name) + ": \"" + caption + "\" is too wide"));
        }
    }

    void storedNumberOutsideTheRangeShowsTheNearestEnd() {
        Fixture f({"A01Tam"});
        // The range is 1 to 14: a stored 0 shows as 1, and 15 shows as 14.
        for (const auto& [stored, shown] : {std::pair{0, 1}, std::pair{15, 14}}) {
            f.state.settings.maxPerfLines = static_cast<std::uint16_t>(stored);
            // The copy in the capture is needed because a lambda could not capture a structured
            // binding directly before C++20.
            whenModal([shown = shown](QWidget* dialog) {
                QCOMPARE(dialog->findChild<QSpinBox*>("emaxupdown")->value(), shown);
                QCOMPARE(dialog->findChild<QLabel*>("emaxpanel")->text(), QString::number(shown));
                dialog->close();
            });
            f.controller.optionsMenuClick();
            QCOMPARE(f.state.settings.maxPerfLines, std::uint16_t(stored));  // untouched without a click
            // OK without touching the number stores the one shown, so the setting moves from 0 to
            // 1, or from 15 to 14.
            whenModal([](QWidget* dialog) { clickButton(dialog, "OptionsOk"); });
            f.controller.optionsMenuClick();
            QCOMPARE(f.state.settings.maxPerfLines, std::uint16_t(shown));
        }
    }
};

QTEST_MAIN(DialogsOptionsTest)
#include "ui_optionsform_test.moc"
