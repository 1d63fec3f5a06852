// The font questions asked ahead on a thread of their own while the window
// builds, as the program's start does: a process of its own, so that the
// thread is the first to read the font database and the window's building
// meets it half-way.
#include "app_TestDay.h"

#include "ui/qt/FittingFont.h"

#include <QtTest>

#include <thread>

using namespace quarnell;
using namespace quarnell::testing;

class FontsAheadTest : public QObject {
    Q_OBJECT
private slots:
    void windowBuiltBesideTheQuestions();
};

// The window built while the thread asks gets the faces it gets alone: each
// fitted caption in the stated face where installed, else one of its
// substitutes; and the window shows.
void FontsAheadTest::windowBuiltBesideTheQuestions() {
    TempProfile profile;
    writeTestDayFile(profile);
    std::jthread ahead(&TMainForm::askFontsAhead);
    StartedWindow w;
    ahead.join();
    QVERIFY(w.messages.isEmpty());
    TMainForm& form = *w.form;
    const QStringList sans = sansSubstitutes();
    const QStringList mono = monoSubstitutes();
    struct Fitted {
        const char* name;
        const char* face;
        const QStringList& substitutes;
    };
    for (const Fitted& f :
         {Fitted{"checkALL", "Lucida Sans", sans}, Fitted{"PrintButton", "Lucida Sans", sans},
          Fitted{"SpinFont", "Lucida Sans", sans}, Fitted{"IDlabel", "Lucida Console", mono}}) {
        const QString family = form.findChild<QWidget*>(f.name)->font().family();
        if (familyInstalled(QString::fromLatin1(f.face))) {
            QCOMPARE(family, QString::fromLatin1(f.face));
        } else {
            QVERIFY2(f.substitutes.contains(family), qPrintable(QString(f.name) + ": " + family));
        }
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(0);  // the turn of the event loop that loads the controls' fonts
    QCOMPARE(form.findChild<QWidget*>("IDlabel")->property("text").toString(), QString("  0000  "));
}

QTEST_MAIN(FontsAheadTest)
#include "app_mainform_fontsahead_test.moc"
