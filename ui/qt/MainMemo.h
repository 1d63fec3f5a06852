#pragma once
// The viewer: a read-only text pane that shows one text file of code page 437
// bytes with their glyphs (box drawing included), long lines wrapped. It can
// be scrolled and its text selected and copied, never changed.
#include <QPlainTextEdit>
#include <QStringList>

#include <string>

namespace quarnell {

class MainMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    // "+-------" eight times ten: 80 characters.
    static QString rulerLine();

    explicit MainMemo(QWidget* parent = nullptr);

    // Replaces the text by the lines of the file (the program's line rules),
    // the view at its first line. Throws FileError; the text is unchanged then.
    // Returns the number of lines.
    int loadFile(const std::string& path);
    // The shown text as lines of 8-bit bytes joined by LF (for tests and copying back).
    std::string textBytes() const;
    // The lines of a document exactly as shown, every character kept.
    static QStringList documentLines(const QTextDocument& document);

    // A fixed-pitch font with the box drawing glyphs: "Terminal" when the
    // system has it, else DejaVu Sans Mono (any monospace face as the last resort).
    static QFont viewerFont(int pixelSize = 12);
    // Gives edit the viewer's font, with a tab stop every 8 character cells.
    static void useViewerFont(QPlainTextEdit& edit, int pixelSize = 12);
};

}  // namespace quarnell
