// Long work in the real window on a day of 3000 reports: the close, Options
// OK and Archive Load show progress with counts, and a progress dialog never
// comes back after its work.
#include "app_TestDay.h"

#include "ui/qt/WorkProgress.h"
#include "tools/sample/SampleDay.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QtTest>

#include <filesystem>

using namespace quarnell;
using namespace quarnell::testing;
namespace fs = std::filesystem;

class AppMainFormLongWorkTest : public QObject {
    Q_OBJECT
private slots:
    void failedCloseLeavesNoProgressBehind();
};

void AppMainFormLongWorkTest::failedCloseLeavesNoProgressBehind() {
    TempProfile profile;
    writeSampleDayFile(profile.path("Data/Quarnell.DAT"), {.reports = 3000});
    StartedWindow w;
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join("\n")));
    TMainForm::setProgressHook(ProgressDialogHook(w.form.get()));
    fs::create_directory(profile.path("Exec/Quarnell.OPT.part"));
    // The message box as the program shows it: modal, closed after a while.
    TMainForm::setMessageHook([](QWidget* parent, const QString& text) {
        QMessageBox box(QMessageBox::Warning, "Quarnell", text, QMessageBox::Ok, parent);
        QTimer::singleShot(300, &box, &QMessageBox::accept);
        box.exec();
    });
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QVERIFY(!w.form->close());
    QTest::qWait(500);
    const QList<QProgressDialog*> dialogs = w.form->findChildren<QProgressDialog*>();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY2(!dialogs[0]->isVisible(), qPrintable(dialogs[0]->labelText()));
    QCOMPARE(dialogs[0]->maximum(), 6000);  // the join's bar counts its steps
    QVERIFY(w.form->isVisible());
    QVERIFY(w.form->isEnabled());
    TMainForm::setProgressHook({});
}

QTEST_MAIN(AppMainFormLongWorkTest)
#include "app_mainform_longwork_test.moc"
