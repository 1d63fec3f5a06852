// A print server that takes the connection and never answers: the window
// keeps running under the progress dialog, and Cancel ends the job.
#include "tests/qt/print_ControllerRig.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quarnell;

class HungServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cancelEndsTheJobOnASilentServer();

private:
    QTemporaryDir dir_;
    int listener_ = -1;
};

// A local socket that queues connections and reads nothing: every request waits.
void HungServerTest::initTestCase() {
    QVERIFY(dir_.isValid());
    const QByteArray path = dir_.filePath(QStringLiteral("silent.sock")).toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(static_cast<std::size_t>(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listener_ >= 0);
    QVERIFY(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    QVERIFY(::listen(listener_, 16) == 0);
    ::setenv("CUPS_SERVER", path.constData(), 1);
}

void HungServerTest::cleanupTestCase() {
    if (listener_ >= 0) ::close(listener_);
}

void HungServerTest::cancelEndsTheJobOnASilentServer() {
    test::ControllerRig rig;
    rig.state.print.mode = 7;  // PCL Landscape 6pt
    rig.view.entries = {{"A01Tam", true}};
    rig.profile.write("A01Tam", "TAMPA BAY DOWNS\r\n");
    rig.printer.names = {"Alpha"};
    rig.printer.index = 0;

    QString label;
    bool cancelClicked = false;
    bool stillShown = false;
    QString afterCancel;
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        label = dialog->labelText();
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Cancel")) {
                QTest::mouseClick(button, Qt::LeftButton);
                cancelClicked = true;
                // The dialog stays over the window until the spooler has given up.
                stillShown = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
                afterCancel = dialog->labelText();
            }
        }
    });
    rig.controller.printButtonClick();

    QVERIFY(cancelClicked);
    QVERIFY(stillShown);
    QCOMPARE(afterCancel, QStringLiteral("Cancelling the job ..."));
    QVERIFY2(label.contains(QStringLiteral("\"Alpha\"")), qPrintable(label));
    QCOMPARE(rig.view.messages.size(), std::size_t{1});
    QVERIFY2(rig.view.messages[0].find("cancelled") != std::string::npos, rig.view.messages[0].c_str());
    QVERIFY2(rig.view.messages[0].find("\"Alpha\"") != std::string::npos, rig.view.messages[0].c_str());
    QCOMPARE(rig.view.printCounter, QStringLiteral("----"));
    QCOMPARE(int{rig.state.printCount}, 1);
    QVERIFY(rig.view.printButtonEnabled);
    QVERIFY(!rig.profile.exists("Quarnell.PRN") && !rig.profile.exists("Quarnell.PCL"));
}

QTEST_MAIN(HungServerTest)
#include "print_printcontroller_hung_test.moc"
