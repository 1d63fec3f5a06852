#pragma once
// An editable text of code page 437 bytes (the scratch editor's memo): a
// character the code page lacks, typed, pasted, dropped or composed, is not
// inserted, so nothing is ever saved as "?" unseen. Each refusal is reported
// through refused().
#include <QPlainTextEdit>

namespace quarnell {

class Cp437Edit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Cp437Edit(QWidget* parent = nullptr);

signals:
    // characters: those the code page lacks, each once; pasted: from a paste
    // or a drop (the whole text was left out) rather than from a key.
    void refused(const QString& characters, bool pasted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace quarnell
