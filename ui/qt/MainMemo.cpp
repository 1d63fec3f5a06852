#include "ui/qt/MainMemo.h"

#include "io/TextFile.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/FittingFont.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace quarnell {

QString MainMemo::rulerLine() {
    QString line;
    for (int i = 0; i < 10; ++i) line += QStringLiteral("+-------");
    return line;
}

QFont MainMemo::viewerFont(int pixelSize) {
    QString family = QStringLiteral("DejaVu Sans Mono");
    if (familyInstalled(QStringLiteral("Terminal"))) family = QStringLiteral("Terminal");
    // The face is named, so no pitch is asked for: a font that asked for a
    // fixed pitch would not share the face's engine with the window's own
    // font where that face stands in for "Lucida Console".
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

void MainMemo::useViewerFont(QPlainTextEdit& edit, int pixelSize) {
    edit.setFont(viewerFont(pixelSize));
    edit.setTabStopDistance(8 * QFontMetricsF(edit.font()).horizontalAdvance(QLatin1Char(' ')));
}

MainMemo::MainMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    setUndoRedoEnabled(false);
    useViewerFont(*this);
    setPlainText(rulerLine());
}

int MainMemo::loadFile(const std::string& path) {
    LineReader reader(path);
    std::string bytes;
    std::string line;
    int lines = 0;
    while (reader.next(line)) {
        if (lines > 0) bytes += '\n';
        bytes += line;
        ++lines;
    }
    setPlainText(fromCp437(bytes));
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
    return lines;
}

// Block by block: QTextDocument::toPlainText() would turn the no-break space
// (byte 255) into a plain blank. A block that Shift+Return broke with a line
// separator is several lines; an empty document has none.
QStringList MainMemo::documentLines(const QTextDocument& document) {
    QStringList lines;
    if (document.isEmpty()) return lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.text().split(QChar::LineSeparator);
    return lines;
}

std::string MainMemo::textBytes() const {
    return toCp437(documentLines(*document()).join(QChar(u'\n')));
}

}  // namespace quarnell
