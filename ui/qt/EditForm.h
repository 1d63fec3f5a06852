#pragma once
// The scratch editor "Edit": one report's text, editable, shown through the
// code page 437 glyphs and saved back byte for byte. Created once at start and
// reused.
#include <QDialog>

class QPlainTextEdit;

#include <memory>
#include <string>

namespace Ui {
class TEditForm;
}

namespace quarnell {

class TEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    // Shows the lines of `bytes` (the program's line rules: LF ends a line,
    // CR dropped, byte 26 ends the text) modally. On OK returns true with bytes
    // replaced by the memo's lines, each ended by CR LF; any other close returns
    // false and leaves bytes untouched.
    bool editText(std::string& bytes);
    // The editor's memo (its find bar is put over it).
    QPlainTextEdit& memo();

protected:
    // Escape does not close the editor: the typed scratches would be lost by
    // one stray key. The title bar (or Alt+F4) is the way out without OK.
    void keyPressEvent(QKeyEvent* event) override;
    // Keeps keys held with Alt, Ctrl or Meta from typing into the memo.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sayRefused(const QString& characters, bool pasted);

    std::unique_ptr<Ui::TEditForm> ui_;
};

}  // namespace quarnell
