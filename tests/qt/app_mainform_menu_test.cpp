// The main window's controls, the "?" help menu, the menu bar, and the print
// counter on ListBox1.
#include "app_TestDay.h"

#include "app/qt/Splash.h"
#include "print/PrintModes.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/FittingFont.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/ReportListBox.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidgetAction>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace quarnell;
using namespace quarnell::testing;
namespace fs = std::filesystem;

// Starts the real main window on a temporary profile and checks its controls, fonts, colours,
// menus, signals and viewer, with the splash window tested by itself at the end. Each case makes a
// TempProfile, writes the files it needs, and only then builds StartedWindow, because the window
// takes in the day, the id and the counter from those files. Controls and actions are looked up by
// object name, so renaming one in the form breaks the lookups here. Cases that depend on layout,
// focus or screen position show the window and wait for it to be exposed before they go on.
class ShellMenuTest : public QObject {
    Q_OBJECT
private slots:
    void controlsOfTheWindow();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void coloursOfTheWindow();
    void menuBarOrder();
    void helpMenu();
    void helpFileDeletedWhileRunning();
    void listBox1ShowsTheCounterAndWritesTheLauncher();
    void commandSignals();
    void viewerWrapsAndIsReadOnly();
    void splashWindow();
};

namespace {
// Uses popup(), which returns at once, where exec() would block the test until the menu closed.
// What the form does on the menu's opening has happened by the time this returns, and the menu is
// hidden again so that the next call opens it anew.
void openHelpMenu(TMainForm& form) {
    auto* menu = form.findChild<QMenu*>("N1");
    menu->popup(form.mapToGlobal(QPoint(400, 20)));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
}

// The viewer's plain text separates its lines with a newline, so section 0 is the first line, or
// the whole text if there is only one.
QString firstLine(TMainForm& form) {
    return form.viewer()->toPlainText().section('\n', 0, 0);
}
}  // namespace

// Every control at its place and size, with its caption and font; the window
// fixed in size with a minimize box only.
void ShellMenuTest::controlsOfTheWindow() {
    TempProfile profile;
    // No day file is written here, so RaceDate still shows its plain caption instead of a date.
    StartedWindow w;
    TMainForm& form = *w.form;
    const QStringList sans = sansSubstitutes();
    const QStringList mono = monoSubstitutes();
    struct Control {
        const char* name;
        QRect place;
        const char* caption;  // nullptr: no caption to compare
        const char* family;   // nullptr: no font to compare
        // 0 skips the whole font check, boldness included. MainMemo has a size but no family, so
        // its 12 pixels and plain weight are compared and its face is not.
        int pixelSize;
        bool bold;
        // A caption fitted to its control shows the stated face where it is
        // installed, else one of these; nullptr: the font asks for the face.
        const QStringList* substitutes = nullptr;
    };
    // UpdateButton, SaveButton and LoadButton lie over the area of ListBox1, which spans 90 by 90
    // from (181, 332). They can share it because they start hidden, as checked further down.
    const Control controls[] = {
        {"RaceDate", {0, 0, 270, 30}, "Race Date", "Lucida Console", 21, true},
        {"ReportListBox", {0, 30, 270, 300}, nullptr, "Courier New", 16, true},
        {"MainMemo", {270, 0, 666, 545}, nullptr, nullptr, 12, false},
        {"checkALL", {0, 332, 90, 30}, "Chec&k ALL", "Lucida Sans", 15, true, &sans},
        {"clearALL", {90, 332, 90, 30}, "Clea&r ALL", "Lucida Sans", 15, true, &sans},
        {"PrintButton", {0, 364, 180, 62}, "&PRINT", "Lucida Sans", 23, true, &sans},
        {"SpinFont", {0, 429, 169, 18}, "     WIN Portrait 7pt        ", "Lucida Sans", 15, true, &sans},
        {"FontSelect", {164, 428, 16, 20}, nullptr, nullptr, 0, false},
        {"IDlabel", {181, 429, 88, 16}, "  0000  ", "Lucida Console", 16, true, &mono},
        {"PrintCounter", {69, 410, 42, 9}, "    ", "Small Fonts", 9, true},
        {"ListBox1", {181, 332, 90, 90}, nullptr, nullptr, 0, false},
        {"UpdateButton", {181, 332, 90, 30}, "&UPDATE", nullptr, 0, false},
        {"SaveButton", {181, 334, 90, 30}, "&SAVE", nullptr, 0, false},
        {"LoadButton", {181, 366, 90, 30}, "&LOAD", nullptr, 0, false},
        {"PrintSimo", {30, 485, 210, 30}, "Print Simo Schedule", nullptr, 0, false},
        {"options", {30, 515, 210, 20}, "line spacing options", nullptr, 0, false},
        {"PrintBevel", {0, 449, 272, 1}, nullptr, nullptr, 0, false},
    };
    for (const Control& c : controls) {
        auto* widget = form.findChild<QWidget*>(c.name);
        QVERIFY2(widget != nullptr, c.name);
        // Geometry is relative to the parent, so the places in the table only hold for direct
        // children of the central widget, measured from its corner below the menu bar.
        QCOMPARE(widget->parentWidget(), form.centralWidget());
        QCOMPARE(widget->geometry(), c.place);
        // Reading the text as a property serves labels and buttons alike, without a cast to each
        // class.
        if (c.caption != nullptr) QCOMPARE(widget->property("text").toString(), QString(c.caption));
        if (c.pixelSize != 0) {
            const QString family = widget->font().family();
            // Only a fitted caption may fall back to a substitute. For the others family() returns
            // the face the font asks for, installed or not, so "Small Fonts" has to match even on
            // a machine that lacks it.
            if (c.substitutes != nullptr && !familyInstalled(QString(c.family))) {
                QVERIFY2(c.substitutes->contains(family), qPrintable(QString(c.name) + ": " + family));
            } else if (c.family != nullptr) {
                QCOMPARE(family, QString(c.family));
            }
            QCOMPARE(widget->font().pixelSize(), c.pixelSize);
            QCOMPARE(widget->font().bold(), c.bold);
        }
    }
    QCOMPARE(form.font().family(), QString("Lucida Console"));
    QCOMPARE(form.font().pixelSize(), 12);
    QCOMPARE(form.findChild<QWidget*>("SpinFont")->toolTip(), QString("CLICK for  More Options"));
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for every
    // control here, since the form has not been shown yet.
    for (const char* hidden : {"UpdateButton", "SaveButton", "LoadButton"}) {
        QVERIFY2(form.findChild<QWidget*>(hidden)->isHidden(), hidden);
    }
    auto* updown = form.findChild<QSpinBox*>("FontSelect");
    QCOMPARE(updown->minimum(), 0);
    QCOMPARE(updown->maximum(), 7);
    QVERIFY(updown->wrapping());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.centralWidget()->size(), QSize(984, 542));
    QCOMPARE(form.minimumSize(), form.maximumSize());  // fixed border: no resizing
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    const QRect screen = form.screen()->availableGeometry();
    // Centred on the screen, within the few pixels of the window frame.
    const QPoint offset = form.frameGeometry().center() - screen.center();
    // The window system adds the frame, and its sides may differ in thickness, so an exact match
    // of the two centres cannot be asked for.
    QVERIFY2(std::abs(offset.x()) <= 8 && std::abs(offset.y()) <= 8,
             qPrintable(QString("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

// Every caption fits its control, across and up, at the font the window
// chose: the print mode names left of the FontSelect arrows, a long
// installation id in IDlabel (cut with "…" and whole in the tooltip).
void ShellMenuTest::captionsFitTheirControls_data() {
    // The ids have 4, 8 and 15 characters. Up to 8 the id must be shown whole; the longest may be
    // cut, depending on the font in use.
    QTest::addColumn<QString>("installationId");
    QTest::newRow("the default id") << QString("0000");
    QTest::newRow("an id of 8") << QString("QRN-4711");
    QTest::newRow("an id of 15") << QString("QUARNELL-470815");
}

void ShellMenuTest::captionsFitTheirControls() {
    QFETCH(QString, installationId);
    TempProfile profile;
    writeTestDayFile(profile);
    // The id file has to be there before the window is built. Its line end must not reach the
    // label, which is compared below with the bare id between blanks.
    profile.write("Exec/Quarnell.ID", installationId.toStdString() + "\r\n");
    StartedWindow w;
    TMainForm& form = *w.form;
    QVERIFY(w.messages.isEmpty());
    // Measures a caption as it is seen: the & that marks the shortcut key is not drawn, and blanks
    // at the end may run out of the control. "Chec&k ALL" is measured as "Check ALL". A failed
    // check returns from the lambda only, so the remaining captions are still measured.
    const auto fits = [](QWidget* control, const QString& caption, int room) {
        QString shown = caption;
        shown.remove(u'&');
        while (shown.endsWith(u' ')) shown.chop(1);
        const QFontMetrics metrics(control->font());
        const QString what = control->objectName() + ": \"" + shown + "\"";
        QVERIFY2(metrics.horizontalAdvance(shown) <= room, qPrintable(what + " is too wide"));
        // The height is that of the drawn characters, not of the font's line, which includes space
        // above and below them. PrintCounter is only 9 pixels high with a 9 pixel font, so the
        // line height would be too strict.
        QVERIFY2(metrics.tightBoundingRect(shown).height() <= control->contentsRect().height(),
                 qPrintable(what + " is too high"));
    };
    for (const char* name : {"RaceDate", "checkALL", "clearALL", "PrintButton", "IDlabel", "PrintCounter",
                             "UpdateButton", "SaveButton", "LoadButton", "PrintSimo", "options"}) {
        auto* control = form.findChild<QWidget*>(name);
        fits(control, control->property("text").toString(), captionRoom(*control));
    }
    auto* raceDate = form.findChild<QWidget*>("RaceDate");
    QCOMPARE(raceDate->property("text").toString(), QString::fromStdString(raceDateText(kTestRaceDay)));
    fits(raceDate, "Wed 30-Sep-2099", captionRoom(*raceDate));  // the widest date
    auto* counter = form.findChild<QWidget*>("PrintCounter");
    // The counter starts with four blanks, which are trimmed to an empty caption, so the loop
    // above says nothing about its width. These texts do.
    for (const char* shown : {"----", "-OK-", "9999"}) fits(counter, shown, captionRoom(*counter));
    auto* spin = form.findChild<QWidget*>("SpinFont");
    // SpinFont is 169 wide but FontSelect starts at x 164 and covers its right end. The names
    // therefore get 164 - 0 = 164 pixels, not the label's full width.
    const int arrows = form.findChild<QWidget*>("FontSelect")->x();
    for (const std::string& name : PrintModeNames) fits(spin, fromCp437(name), arrows - spin->x());

    auto* id = form.findChild<QLabel*>("IDlabel");
    QCOMPARE(id->geometry(), QRect(181, 429, 88, 16));
    // The label puts two blanks on each side of the id, so "0000" becomes "  0000  ".
    const QString framed = "  " + installationId + "  ";
    // Whether a long id fits depends on the fonts of the machine, so both outcomes are accepted:
    // shown whole without a tooltip, or cut with the whole id in the tooltip.
    if (id->text() == framed) {
        QVERIFY(id->toolTip().isEmpty());
    } else {
        QVERIFY(id->text().endsWith(QChar(0x2026)));
        // Without its last character, the ellipsis, a cut label must be an unchanged beginning of
        // the framed id, leading blanks included.
        QVERIFY(framed.startsWith(id->text().chopped(1)));
        QCOMPARE(id->toolTip(), installationId);
    }
    if (installationId.size() <= 8) QCOMPARE(id->text(), framed);  // shown whole
}

// The window in the palette's light frame colour; captions of controls
// without a font of their own in the form's grey, buttons included.
void ShellMenuTest::coloursOfTheWindow() {
    TempProfile profile;
    StartedWindow w;
    TMainForm& form = *w.form;
    const QColor grey(0x80, 0x80, 0x80);
    QCOMPARE(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Midlight));
    // If the palette had the same colour for both roles, neither the check above nor the menu bar
    // check below could tell them apart.
    QVERIFY(form.palette().color(QPalette::Window) != QApplication::palette().color(QPalette::Window));
    // Buttons draw their caption in the ButtonText role and labels in WindowText, so PrintCounter
    // is checked separately with the other role.
    for (const char* name : {"PrintSimo", "options", "UpdateButton", "SaveButton", "LoadButton"})
        QCOMPARE(form.findChild<QWidget*>(name)->palette().color(QPalette::ButtonText), grey);
    QCOMPARE(form.findChild<QWidget*>("PrintCounter")->palette().color(QPalette::WindowText), grey);
    QCOMPARE(form.findChild<QWidget*>("IDlabel")->palette().color(QPalette::Window),
             QColor(0xC0, 0xDC, 0xC0));
    // The menu bar keeps the application's own window colour and does not take over the lighter
    // one of the form.
    QCOMPARE(form.menuBar()->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Window));
}

void ShellMenuTest::menuBarOrder() {
    TempProfile profile;
    StartedWindow w;
    const QList<QAction*> actions = w.form->menuBar()->actions();
    // Of the 33 actions 27 are blank spacers, which leaves six with a caption. The spacers count
    // as positions too, so adding or removing one shifts the indexes used below.
    QCOMPARE(actions.size(), 33);
    QStringList captions;
    for (QAction* a : actions) captions << a->text();
    QCOMPARE(captions[0], QString("&Archive"));
    QCOMPARE(captions[1], QString("&ScratchX"));
    QCOMPARE(captions[2], QString("&Options"));
    QCOMPARE(captions[15], QString("?"));
    QCOMPARE(captions[28], QString("PRINT Current View  Only"));
    int spacers = 0;
    for (QAction* a : actions) {
        if (a->text().isEmpty()) {
            ++spacers;
            // A spacer is a widget put into the bar, not a plain action that merely lacks a text.
            QVERIFY(qobject_cast<QWidgetAction*>(a) != nullptr);
        }
    }
    QCOMPARE(spacers, 27);
    const QList<QAction*> archive = w.form->findChild<QMenu*>("FileMenu")->actions();
    QCOMPARE(archive.size(), 2);
    QCOMPARE(archive[0]->text(), QString("&Save"));
    QCOMPARE(archive[1]->text(), QString("&Load"));
    // Everything fits the bar: the last item lies inside the window.
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    const QRect last = w.form->menuBar()->actionGeometry(actions[28]);
    QVERIFY(last.isValid());
    QVERIFY(last.right() < w.form->width());
    // The central widget keeps its full size with the menu bar in place, so the bar's height comes
    // on top of the 542 pixels.
    QCOMPARE(w.form->centralWidget()->size(), QSize(984, 542));
}

void ShellMenuTest::helpMenu() {
    TempProfile profile;
    writeTestDayFile(profile);
    StartedWindow w;
    TMainForm& form = *w.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Kept so that opening the menu without a help file can be shown to leave the report in the
    // viewer.
    const QString report = form.viewer()->toPlainText();

    openHelpMenu(form);  // no Help/@-Report.HLP: nothing changes
    QCOMPARE(form.viewer()->toPlainText(), report);
    QCOMPARE(w.state.currentViewPath, profile.path("E01Tam01"));

    // The test writes neither this file nor E-Report.HLP; both are in the profile once the window
    // has been built.
    form.findChild<QAction*>("AReport")->trigger();
    QVERIFY(firstLine(form).contains("A-Report.HLP"));
    QCOMPARE(w.state.currentViewPath, profile.path("Help/A-Report.HLP"));
    form.findChild<QAction*>("EReport")->trigger();
    QVERIFY(firstLine(form).contains("E-Report.HLP"));
    QCOMPARE(w.state.currentViewPath, profile.path("Help/E-Report.HLP"));

    // Written while the window runs, after the menu has already been opened once without it. The
    // file is therefore looked for on each opening, not just at the start.
    profile.write("Help/@-Report.HLP", "@-Report.HLP\r\nthe day's own notes\r\n");
    openHelpMenu(form);  // merely opening the menu shows it
    QCOMPARE(form.viewer()->toPlainText(), QString("@-Report.HLP\nthe day's own notes"));
    QCOMPARE(w.state.currentViewPath, profile.path("Help/@-Report.HLP"));
    // Help replaces the report in the viewer and as the current view, yet the list still has its
    // first entry selected, so the two may differ.
    QCOMPARE(form.selectedIndex(), 0);  // the list keeps its selection
    QVERIFY(w.messages.isEmpty());
}

void ShellMenuTest::helpFileDeletedWhileRunning() {
    TempProfile profile;
    StartedWindow w;
    // Removed only after the window is built, since the help files are in place by then. With no
    // day file there is no current view either, and the path must still be empty after the failed
    // look-up.
    fs::remove(profile.path("Help/E-Report.HLP"));
    w.form->findChild<QAction*>("EReport")->trigger();
    QCOMPARE(w.form->viewer()->toPlainText(), MainMemo::rulerLine());
    QVERIFY(w.state.currentViewPath.empty());
    QVERIFY(w.messages.isEmpty());
}

void ShellMenuTest::listBox1ShowsTheCounterAndWritesTheLauncher() {
    TempProfile profile;
    // The counter file and the Desktop folder are made before the window starts. The folder is
    // needed for the launcher to have a place to go.
    profile.write("Exec/Quarnell.CNT", "0042\r\n");
    fs::create_directories(profile.profileFolder() + "Desktop");
    StartedWindow w;
    TMainForm& form = *w.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* counter = form.findChild<QWidget*>("PrintCounter");
    auto* box = form.findChild<QListWidget*>("ListBox1");
    const std::string launcher = profile.profileFolder() + "Desktop/Marrowfen QUARNELL.desktop";
    // Any launcher already there is taken away, so the one read below can only come from the
    // presses. Removing a file that does not exist is not an error.
    fs::remove(launcher);

    for (int press = 0; press < 2; ++press) {  // pressing twice rewrites the same launcher
        // A list widget gets its mouse events through its viewport, so they are sent there and not
        // to the box. The counter shows only while the button is down, and the release puts the
        // four blanks back.
        QTest::mousePress(box->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(counter->property("text").toString(), QString("0042"));
        QTest::mouseRelease(box->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(counter->property("text").toString(), QString("    "));
    }
    std::ifstream in(launcher);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string exe = QCoreApplication::applicationFilePath().toStdString();
    // The program's path is in quotes, so one with blanks stays a single argument. Path is the
    // same without its last part: for /a/b/prog it is /a/b.
    QVERIFY2(text.find("Exec=\"" + exe + "\"\n") != std::string::npos, text.c_str());
    QVERIFY(text.find("Path=" + exe.substr(0, exe.rfind('/')) + "\n") != std::string::npos);
    QVERIFY(w.messages.isEmpty());

    // A launcher that cannot be written is skipped without a message.
    fs::remove(launcher);
    // A folder now stands where the launcher file belongs, and the entry inside keeps it from
    // being removed as an empty one. The counter has to appear all the same, this time with the
    // left button.
    fs::create_directories(launcher + "/keep");
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(counter->property("text").toString(), QString("0042"));
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
}

void ShellMenuTest::commandSignals() {
    TempProfile profile;
    StartedWindow w;
    TMainForm& form = *w.form;
    QStringList fired;
    // Makes one slot for each signal. The name is copied into the slot, while the list is shared
    // by reference, so all signals end up in a single list in the order they fire.
    auto record = [&fired](const char* name) { return [&fired, name] { fired << name; }; };
    connect(&form, &TMainForm::printButtonClicked, record("print"));
    connect(&form, &TMainForm::printCurrentViewClicked, record("quickie"));
    connect(&form, &TMainForm::archiveSaveClicked, record("save"));
    connect(&form, &TMainForm::archiveLoadClicked, record("load"));
    connect(&form, &TMainForm::scratchClicked, record("scratch"));
    connect(&form, &TMainForm::optionsMenuClicked, record("options"));
    connect(&form, &TMainForm::printSimoClicked, record("simo"));
    connect(&form, &TMainForm::scheduleOptionsClicked, record("simo options"));
    connect(&form, &TMainForm::spinFontClicked, record("spin"));
    connect(&form, &TMainForm::fontSelectClicked, [&fired](int p) { fired << QString("font %1").arg(p); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(form.findChild<QWidget*>("PrintButton"), Qt::LeftButton);
    // The action named test1 is the one that fires printCurrentViewClicked, recorded as "quickie";
    // MenuEdit below fires scratchClicked.
    form.findChild<QAction*>("test1")->trigger();
    form.findChild<QAction*>("FileMenuSave")->trigger();
    form.findChild<QAction*>("FileMenuLoad")->trigger();
    form.findChild<QAction*>("MenuEdit")->trigger();
    form.findChild<QAction*>("OptionsMenu")->trigger();
    QTest::mouseClick(form.findChild<QWidget*>("PrintSimo"), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QWidget*>("options"), Qt::LeftButton);
    // A double click as the window system delivers it: press, release,
    // double click, release. The handler runs for the click and the double click.
    QWidget* spin = form.findChild<QWidget*>("SpinFont");
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const QPointF at(10, 5);
        // The event carries the buttons still held after it, so a release of the only button has
        // none. The two press events each give one "spin" in the list.
        QMouseEvent event(type, at, spin->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(spin, &event);
    }
    // From 3 the five steps give 4, 5, 6, 7 and 0. If setting the position fired the signal as
    // well, an extra entry would stand before "font 4" and the comparison would fail.
    form.setFontSelectPosition(3);  // set by the program: no click
    QSpinBox* updown = form.findChild<QSpinBox*>("FontSelect");
    updown->stepUp();
    updown->stepUp();
    updown->stepUp();
    updown->stepUp();
    updown->stepUp();  // wraps from 7 to 0
    // The whole list is compared in order, so a signal that is missing, doubled or fired by the
    // wrong control shows up.
    QCOMPARE(fired,
             QStringList({"print", "quickie", "save", "load", "scratch", "options", "simo", "simo options",
                          "spin", "spin", "font 4", "font 5", "font 6", "font 7", "font 0"}));
}

void ShellMenuTest::viewerWrapsAndIsReadOnly() {
    TempProfile profile;
    // The bytes C4 and B3 are line-drawing characters in code page 437, and 1A ends the text, so
    // what follows it must not appear. The blank after each escape also matters: a hex digit there
    // would be read as part of it.
    profile.write("long.txt", std::string(200, 'x') + "\r\n\xC4\xC4\xB3 line two\x1A after the end\r\n");
    StartedWindow w;
    MainMemo* memo = w.form->viewer();
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    // The result agrees with the two lines that are shown; the text after the 1A byte adds none.
    QCOMPARE(w.form->loadViewerDirect(profile.path("long.txt")), 2);
    QVERIFY(w.state.currentViewPath.empty());  // loaded directly: not the current view
    QCOMPARE(memo->toPlainText(), QString(200, 'x') + QString::fromUtf8("\n──│ line two"));
    // textBytes() gives the code page bytes back, so the way to Unicode and back must lose
    // nothing. Line ends come out as a plain newline in both forms.
    QCOMPARE(memo->textBytes(), std::string(200, 'x') + "\n\xC4\xC4\xB3 line two");
    const QTextBlock first = memo->document()->firstBlock();
    // A line of the file is one text block however often it wraps; the rows it takes on screen are
    // counted by its layout, which needs the window's real width.
    QVERIFY(first.layout()->lineCount() > 1);  // the long line wraps
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->focusPolicy(), Qt::ClickFocus);
    // Focus is set by hand so that the keys really reach the memo and are turned away there.
    memo->setFocus();
    QTest::keyClicks(memo, "typed");
    QVERIFY(!memo->toPlainText().contains("typed"));
    // QFontInfo describes the font that is really used, where the font itself only says what was
    // asked for.
    QVERIFY(QFontInfo(memo->font()).fixedPitch());

    // A file shown in the viewer starts at its first line, wherever the view stood.
    std::string many;
    // 300 lines are more than the viewer can show at once, so there is something to scroll.
    for (int k = 1; k <= 300; ++k) many += "line " + std::to_string(k) + "\r\n";
    profile.write("many.txt", many);
    w.form->showInViewer(profile.path("many.txt"));
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    // Without this check the test for 0 below could pass simply because the view had never moved.
    QVERIFY(memo->verticalScrollBar()->value() > 0);
    // The same file is shown again, so even an unchanged path must bring the view back to the top.
    // Unlike loadViewerDirect, showInViewer also makes the file the current view.
    w.form->showInViewer(profile.path("many.txt"));
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QCOMPARE(memo->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
    QCOMPARE(w.state.currentViewPath, profile.path("many.txt"));
}

void ShellMenuTest::splashWindow() {
    // The splash needs neither a profile nor a main window.
    TSplash splash;
    splash.showNow();
    QCOMPARE(splash.size(), QSize(384, 262));
    QCOMPARE(splash.windowTitle(), QString("    initializing..."));
    QVERIFY(splash.isVisible());
    splash.hide();
}

QTEST_MAIN(ShellMenuTest)
#include "app_mainform_menu_test.moc"
