// A print server that takes the connection and never answers: the window
// keeps running under the progress dialog, and Cancel ends the job.
#include "print/cups/CupsSpooler.h"
#include "print/qt/PrintController.h"
#include "print/qt/PrinterXForm.h"
#include "tests/qt/printui_TestView.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/TempProfile.h"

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

// Qt Test runs initTestCase first and cleanupTestCase last, so the listening socket stays open for
// the whole test.
class HungServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cancelEndsTheJobOnASilentServer();

private:
    QTemporaryDir dir_;
    // Stays -1 until socket() is called, so cleanup closes nothing if the set-up stopped earlier.
    int listener_ = -1;
};

// A local socket that queues connections and reads nothing: every request waits.
void HungServerTest::initTestCase() {
    QVERIFY(dir_.isValid());
    const QByteArray path = dir_.filePath(QStringLiteral("silent.sock")).toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The strict comparison leaves room for the terminating zero, which the zeroed address already
    // holds after the copied path.
    QVERIFY(static_cast<std::size_t>(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listener_ >= 0);
    QVERIFY(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    // Nothing calls accept: the kernel completes the waiting connections itself, so a client
    // connects and then hangs waiting for its answer.
    QVERIFY(::listen(listener_, 16) == 0);
    ::setenv("CUPS_SERVER", path.constData(), 1);
}

void HungServerTest::cleanupTestCase() {
    // Closing leaves the socket's file in place; it goes with the temporary folder when dir_ is
    // destroyed.
    if (listener_ >= 0) ::close(listener_);
}

void HungServerTest::cancelEndsTheJobOnASilentServer() {
    testing::TempProfile profile;
    AppState state;
    state.baseFolder = profile.baseFolder();
    state.printMode = 7;  // PCL Landscape 6pt
    test::TestView view(state);
    view.entries = {{"A01Tam", true}};
    profile.write("A01Tam", "TAMPA BAY DOWNS\r\n");
    test::RecordingPrinter printer;
    printer.names = {"Alpha"};
    printer.index = 0;
    CupsSpooler spooler;
    // Declared after the view whose widget is its parent, so it is destroyed first; in the other
    // order the widget would delete an object on the stack.
    TPrinterXForm form(printer, view.window());
    PrintController controller(state, view, printer, spooler, form, [](std::uint16_t) {});

    QString label;
    bool cancelClicked = false;
    // Set before the click because the click returns only when the job has ended; the timer fires
    // in the event loop running meanwhile. With no progress dialog up after 300 ms it does
    // nothing, and the cancelClicked check fails.
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        label = dialog->labelText();
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Cancel")) {
                QTest::mouseClick(button, Qt::LeftButton);
                cancelClicked = true;
            }
        }
    });
    controller.printButtonClick();

    QVERIFY(cancelClicked);
    QVERIFY2(label.contains(QStringLiteral("\"Alpha\"")), qPrintable(label));
    QCOMPARE(view.messages.size(), std::size_t{1});
    QVERIFY2(view.messages[0].find("cancelled") != std::string::npos, view.messages[0].c_str());
    QVERIFY2(view.messages[0].find("\"Alpha\"") != std::string::npos, view.messages[0].c_str());
    QCOMPARE(view.printCounter, QStringLiteral("----"));
    // The cancelled job still leaves the count at 1, while the counter text shows dashes.
    QCOMPARE(int{state.printCount}, 1);
    QVERIFY(view.printButtonEnabled);
    QVERIFY(!profile.exists("Quarnell.PRN") && !profile.exists("Quarnell.PCL"));
}

QTEST_MAIN(HungServerTest)
#include "printui_hung_test.moc"
