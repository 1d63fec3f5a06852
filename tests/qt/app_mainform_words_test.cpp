// Nothing the window does in silence: PRINT, PRINT Current View  Only, Print
// Simo Schedule and Preview with nothing to print say so, and a start without
// a day file says where one goes.
#include "app_Program.h"

#include "preview/qt/PreviewController.h"
#include "print/PrintJob.h"
#include "schedule/SchedulePrint.h"
#include "ui/qt/ReportListBox.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

using namespace quarnell;
using namespace quarnell::testing;

class AppMainFormWordsTest : public QObject {
    Q_OBJECT

    int previewsOpened_ = 0;

private slots:
    void init() {
        previewsOpened_ = 0;
        PreviewController::setWindowHook([this](PreviewWindow&) { ++previewsOpened_; });
    }
    void cleanup() { PreviewController::setWindowHook({}); }

    void nothingCheckedIsSaid() {
        Program p;
        const std::uint16_t count = p.window->state.printCount;
        QTest::mouseClick(p.find<QPushButton>("clearALL"), Qt::LeftButton);
        QTest::mouseClick(p.find<QPushButton>("PrintButton"), Qt::LeftButton);
        p.find<QAction>("PreviewPrintJob")->trigger();
        QTest::mouseClick(p.find<QPushButton>("PrintSimo"), Qt::LeftButton);
        p.find<QAction>("PreviewSchedule")->trigger();
        QCOMPARE(p.window->messages, QStringList({NothingCheckedText, NothingCheckedText,
                                                  NothingScheduledText, NothingScheduledText}));
        QCOMPARE(previewsOpened_, 0);
        QCOMPARE(p.window->state.printCount, count);
        QVERIFY(p.find<QPushButton>("PrintButton")->isEnabled());
        QVERIFY(!std::filesystem::exists(p.pdf));
    }

    void noViewIsSaid() {
        Program p(false);
        p.find<QAction>("test1")->trigger();
        p.find<QAction>("PreviewCurrentView")->trigger();
        const QString said = QString::fromStdString(nothingInViewText(""));
        QCOMPARE(p.window->messages, QStringList({said, said}));
        QCOMPARE(previewsOpened_, 0);
        QVERIFY(!std::filesystem::exists(p.pdf));
    }

    // The empty list says where the day file goes, and which names it may have.
    void noDayFileSaysWhereOneGoes() {
        Program p(false);
        const QString said = p.form().reportList()->emptyText();
        QVERIFY2(said.contains(QString::fromStdString("\"" + p.profile.path("Data/") + "\"")),
                 qPrintable(said));
        QVERIFY2(said.contains("Quarnell.DAT (in any letter case)"), qPrintable(said));
        QVERIFY(p.window->messages.isEmpty());

        Program withDay;
        QVERIFY(withDay.form().reportList()->emptyText().isEmpty());
    }
};

QTEST_MAIN(AppMainFormWordsTest)
#include "app_mainform_words_test.moc"
