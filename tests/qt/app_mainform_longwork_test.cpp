// Long work in the real window on a day of 3000 reports: Options OK's re-cut
// of the performance reports, an archive load and the close show progress
// with counts, and no progress dialog stays after its work, even when the
// close fails. One started day serves the cases in order.
#include "app_TestDay.h"

#include "DialogFakes.h"
#include "tools/sample/SampleDay.h"
#include "ui/qt/BrowseController.h"
#include "ui/qt/EditForm.h"
#include "ui/qt/OptionsForm.h"
#include "ui/qt/WorkProgress.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <filesystem>
#include <optional>

using namespace quarnell;
using namespace quarnell::testing;
namespace fs = std::filesystem;

class AppMainFormLongWorkTest : public QObject {
    Q_OBJECT

    std::optional<TempProfile> profile_;
    std::optional<StartedWindow> window_;
    std::optional<TOptionsForm> options_;
    std::optional<TEditForm> editor_;
    ScriptedPrompter prompter_;
    std::optional<BrowseController> controller_;
    std::optional<ProgressDialogHook> dialog_;
    std::vector<WorkStep> steps_;

    TMainForm& form() { return *window_->form; }
    QProgressDialog* progressDialog() {
        const QList<QProgressDialog*> dialogs = form().findChildren<QProgressDialog*>();
        return dialogs.size() == 1 ? dialogs[0] : nullptr;
    }
    // The steps shown with counts whose text begins with `text`.
    std::vector<WorkStep> counted(const QString& text) const {
        std::vector<WorkStep> found;
        for (const WorkStep& step : steps_)
            if (step.text.startsWith(text) && step.total > 0) found.push_back(step);
        return found;
    }

private slots:
    void initTestCase() {
        setProgressQuietMs(0);  // work of any length shows its steps
        profile_.emplace();
        writeSampleDayFile(profile_->path("Data/Quarnell.DAT"), {.reports = 3000});
        window_.emplace();
        QVERIFY2(window_->messages.isEmpty(), qPrintable(window_->messages.join("\n")));
        options_.emplace(window_->state, &form());
        editor_.emplace(&form());
        controller_.emplace(window_->state, form(), *options_, *editor_, prompter_);
        // The steps are recorded and shown in the program's progress dialog.
        dialog_.emplace(&form());
        TMainForm::setProgressHook([this](const WorkStep& step) {
            steps_.push_back(step);
            (*dialog_)(step);
        });
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    void cleanupTestCase() {
        TMainForm::setProgressHook({});
        controller_.reset();
        editor_.reset();
        options_.reset();
        window_.reset();
        profile_.reset();
    }
    void init() { steps_.clear(); }

    void optionsOkShowsTheRecutsProgress() {
        whenModal([](QWidget* dialog) {
            dialog->findChild<QSpinBox*>("emaxupdown")->setValue(3);
            QTest::mouseClick(dialog->findChild<QPushButton*>("OptionsOk"), Qt::LeftButton);
        });
        controller_->optionsMenuClick();
        QVERIFY2(window_->messages.isEmpty(), qPrintable(window_->messages.join("\n")));
        const auto recut = counted("Cutting the performance reports to 3 lines: report ");
        QVERIFY2(!recut.empty(), "the re-cut showed no counts");
        QVERIFY(recut.back().total > 1000);
        QVERIFY(recut.back().done <= recut.back().total);
        QVERIFY(steps_.back().text.isEmpty());  // its end
        QVERIFY(!progressDialog()->isVisible());
    }

    void archiveLoadShowsItsProgress() {
        form().checkAllClick();  // the whole day of 3000 reports
        prompter_.answers = {"BIG"};
        controller_->saveButtonClick();
        const std::size_t reports = window_->state.reportNames.size();
        steps_.clear();
        prompter_.answers = {"BIG"};
        controller_->loadButtonClick();
        QVERIFY2(window_->messages.isEmpty(), qPrintable(window_->messages.join("\n")));
        const auto join = counted("Joining the reports back into Quarnell.TXT");
        QVERIFY2(!join.empty(), "the join showed no counts");
        QCOMPARE(join.back().total, 2 * reports);
        // A split long enough to be shown names the archive.
        for (const WorkStep& step : steps_)
            if (step.text.startsWith("Splitting"))
                QVERIFY(step.text.startsWith("Splitting the archive \"BIG\": "));
        QVERIFY(steps_.back().text.isEmpty());
        QVERIFY(!progressDialog()->isVisible());
        QVERIFY(!form().listEntries().empty());
    }

    // With the settings write failing at close, the message shows after the
    // join's progress has ended, and no dialog comes back. A day of its own:
    // the close joins the reports back.
    void failedCloseLeavesNoProgressBehind() {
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
};

QTEST_MAIN(AppMainFormLongWorkTest)
#include "app_mainform_longwork_test.moc"
