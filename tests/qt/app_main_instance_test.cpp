// The built program run twice on one profile: the second copy is refused; a
// killed first copy leaves no lasting block. Also the screenshot run.
#include "app/InstanceLock.h"
#include "tests/support/PlantedEntry.h"
#include "tests/support/TempProfile.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <filesystem>

using namespace quarnell::testing;

class ShellInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondInstanceIsRefused();
    void killedCopyLeavesNoBlock();
    void screenshotRun();
    void screenshotRunReportsOnStderr();
    void lockNameHeldByANonFile_data();
    void lockNameHeldByANonFile();
    void cleanup();

private:
    void startProgram(QProcess& process, const TempProfile& profile, const QString& screenshot = {},
                      bool otherLogin = false);
    QString exe_;
    std::vector<std::string> profiles_;
};

void ShellInstanceTest::initTestCase() {
    exe_ = qEnvironmentVariable("QUARNELL_EXE");
    if (exe_.isEmpty()) QSKIP("QUARNELL_EXE is not set");
    QVERIFY(QFileInfo::exists(exe_));
}

// otherLogin: the profile spelled with a trailing slash and no XDG_RUNTIME_DIR,
// as an su or ssh login may have it.
void ShellInstanceTest::startProgram(QProcess& process, const TempProfile& profile, const QString& screenshot,
                                     bool otherLogin) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString folder = QString::fromStdString(profile.profileFolder());
    env.insert("USERPROFILE", otherLogin ? folder : folder.chopped(1));
    if (otherLogin) env.remove("XDG_RUNTIME_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!screenshot.isEmpty()) env.insert("QUARNELL_SCREENSHOT", screenshot);
    process.setProcessEnvironment(env);
    profiles_.push_back(profile.profileFolder());
    process.start(exe_, {});
    QVERIFY(process.waitForStarted(10000));
}

// The first copy has finished its start when it wrote the sample schedule.
static bool waitForStart(const TempProfile& profile) {
    for (int i = 0; i < 200; ++i) {
        if (profile.exists("SimoDump.LST")) return true;
        QTest::qWait(50);
    }
    return false;
}

// Whoa! shows on the second copy's stderr within the wait.
static bool refused(QProcess& second) {
    second.setReadChannel(QProcess::StandardError);
    QByteArray err;
    for (int i = 0; i < 100 && !err.contains("Whoa!"); ++i) {
        second.waitForReadyRead(100);
        err += second.readAllStandardError();
    }
    return err.contains("Whoa!  Only one instance of Quarnell.EXE at a time.");
}

void ShellInstanceTest::secondInstanceIsRefused() {
    TempProfile profile;
    QProcess first;
    startProgram(first, profile);
    QVERIFY(waitForStart(profile));

    QProcess second;
    startProgram(second, profile);
    QVERIFY(refused(second));
    QCOMPARE(first.state(), QProcess::Running);  // the first copy is untouched
    second.kill();
    second.waitForFinished(5000);

    // Another login on the same folder: the profile spelled with a trailing
    // slash, no XDG_RUNTIME_DIR.
    QProcess other;
    startProgram(other, profile, {}, true);
    QVERIFY(refused(other));
    other.kill();
    other.waitForFinished(5000);

    // A screenshot run is refused on stderr alone and ends by itself.
    QProcess unattended;
    startProgram(unattended, profile, QString::fromStdString(profile.profileFolder()) + "shot.png");
    QVERIFY(unattended.waitForFinished(10000));
    QCOMPARE(unattended.exitCode(), 1);
    QVERIFY(
        unattended.readAllStandardError().contains("Whoa!  Only one instance of Quarnell.EXE at a time."));
    first.kill();
    first.waitForFinished(5000);
}

void ShellInstanceTest::killedCopyLeavesNoBlock() {
    TempProfile profile;
    QProcess first;
    startProgram(first, profile);
    QVERIFY(waitForStart(profile));
    first.kill();
    QVERIFY(first.waitForFinished(5000));

    std::filesystem::remove(profile.path("SimoDump.LST"));
    QProcess next;
    startProgram(next, profile);
    QVERIFY(waitForStart(profile));
    QTest::qWait(200);
    QCOMPARE(next.state(), QProcess::Running);
    QVERIFY(!next.readAllStandardError().contains("Whoa!"));
    next.kill();
    next.waitForFinished(5000);
}

void ShellInstanceTest::screenshotRun() {
    TempProfile profile;
    const QString shot = QString::fromStdString(profile.profileFolder()) + "shot.png";
    QProcess run;
    startProgram(run, profile, shot);
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    QImage image(shot);
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), 984);
    QVERIFY(image.height() > 542);
    QVERIFY(profile.exists("Exec/Quarnell.OPT"));  // closed through the close handler
}

void ShellInstanceTest::screenshotRunReportsOnStderr() {
    TempProfile profile;
    std::filesystem::remove_all(profile.path("Help"));
    const QString shot = QString::fromStdString(profile.profileFolder()) + "shot.png";
    QProcess run;
    startProgram(run, profile, shot);
    QVERIFY(run.waitForFinished(30000));  // no message box waits for a person
    const QByteArray err = run.readAllStandardError();
    QVERIFY2(err.contains("Help/A-Report.HLP"), err.constData());
    QVERIFY(QFileInfo::exists(shot));
}

void ShellInstanceTest::lockNameHeldByANonFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("symbolic link") << "link";
}

// The start ends at once with the message (on stderr in a screenshot run),
// never waiting on a FIFO at the lock's name, and opens no window.
void ShellInstanceTest::lockNameHeldByANonFile() {
    QFETCH(QString, kind);
    TempProfile profile;
    const std::string lock = profile.path("Quarnell.LCK");
    const std::string words = quarnell::testing::plantEntry(kind.toStdString(), lock);
    QVERIFY(!words.empty());
    const QString shot = QString::fromStdString(profile.profileFolder()) + "shot.png";
    QProcess run;
    startProgram(run, profile, shot);
    const bool ended = run.waitForFinished(20000);
    if (!ended) run.kill();
    QVERIFY2(ended, "the start waits on what stands at the lock's name");
    QCOMPARE(run.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    QVERIFY2(err.contains(QString::fromStdString("\"" + lock + "\"")), qPrintable(err));
    QVERIFY2(err.contains(QString::fromStdString(words)), qPrintable(err));
    QVERIFY(!QFileInfo::exists(shot));
    QVERIFY(!profile.exists("SimoDump.LST"));  // no start-up step ran
}

// The lock files of this test's profiles.
void ShellInstanceTest::cleanup() {
    for (const std::string& profile : profiles_)
        std::filesystem::remove(quarnell::InstanceLock::fallbackPathFor(profile + "Marrowfen/Quarnell/"));
    profiles_.clear();
}

QTEST_MAIN(ShellInstanceTest)
#include "app_main_instance_test.moc"
