#pragma once
// The find bar over a text pane (the viewer, or the scratch editor's memo): a
// small box at the pane's top right that finds a typed text, letter case
// ignored through the code page 437 letters (TextMatch), so a name typed in
// the box matches the bytes as the pane shows them. Every match is
// highlighted; the current one is selected and scrolled into view. Ctrl+F
// opens it (anywhere in the pane's window), F3 and Shift+F3 go to the next and
// the previous match, Esc closes it and calls the close hook (which puts the
// focus where the window wants it). The pane's geometry never changes.
#include <QFrame>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quarnell {

class FindBar : public QFrame {
    Q_OBJECT
public:
    FindBar(QPlainTextEdit& pane, std::function<void()> closed);

    // Opens the bar with the focus in its box (the pane's selection, when it
    // is on one line, becomes the text to find).
    void open();
    // Opens it on text and selects the match at (block, column) of the pane,
    // or the first match after it.
    void showMatch(const QString& text, int block, int column);
    void next();
    void previous();
    void close();

    // For tests: the matches (block, column, length) and the current one (-1: none).
    struct Match {
        int block;
        int column;
        int length;
    };
    const std::vector<Match>& matches() const { return matches_; }
    int current() const { return current_; }
    QLineEdit* box() const { return box_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void select(int index);
    void highlight();
    void showBar();
    void place();

    QPlainTextEdit& pane_;
    std::function<void()> closed_;
    QLineEdit* box_;
    QLabel* count_;
    std::vector<Match> matches_;
    int current_ = -1;
};

}  // namespace quarnell
