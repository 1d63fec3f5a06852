// The floor of the start to the first report: a minimal Qt Widgets program
// that shows a read-only text of 10 KB in one window. Started by startup_bench
// the same way as the program, with QUARNELL_FIRST_PAINT=1.
#include "app/qt/FirstPaint.h"

#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString text;
    for (int line = 0; text.size() < 10 * 1024; ++line)
        text += QStringLiteral("line %1 of the minimal window's text, as long as a report line\n").arg(line);
    QPlainTextEdit view;
    view.setReadOnly(true);
    view.setPlainText(text);
    view.resize(984, 542);
    if (quarnell::firstPaintWanted()) new quarnell::FirstPaintProbe(&view, [&view] { view.close(); });
    view.show();
    return app.exec();
}
