#include "ui/qt/EditForm.h"

#include "io/Lines.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/Cp437Edit.h"
#include "ui/qt/MainMemo.h"
#include "ui_EditForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

namespace quarnell {

TEditForm::TEditForm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TEditForm>()) {
    ui_->setupUi(this);
    setFixedSize(size());
    // The viewer's fixed-pitch face with the box-drawing glyphs, 12 px.
    MainMemo::useViewerFont(*ui_->EditMemo, 12);
    ui_->EditMemo->setWordWrapMode(QTextOption::WrapAnywhere);
    connect(ui_->EditOK, &QPushButton::clicked, this, &QDialog::accept);
    ui_->EditMemo->installEventFilter(this);
    connect(ui_->EditMemo, &Cp437Edit::refused, this, &TEditForm::sayRefused);
}

// The word beside the memo for characters it would not take.
void TEditForm::sayRefused(const QString& characters, bool pasted) {
    QStringList quoted;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const qsizetype length = characters[i].isHighSurrogate() && i + 1 < characters.size() ? 2 : 1;
        quoted << u'"' + characters.mid(i, length) + u'"';
        i += length - 1;
    }
    const QString what = quoted.join(QStringLiteral(", "));
    const QString verb = quoted.size() == 1 ? QStringLiteral("is") : QStringLiteral("are");
    ui_->EditNote->setText((pasted ? QStringLiteral("Not pasted: ") : QStringLiteral("Not typed: ")) + what +
                           u' ' + verb + QStringLiteral(" not in code page 437, the reports' characters."));
    QApplication::beep();
}

TEditForm::~TEditForm() = default;

QPlainTextEdit& TEditForm::memo() {
    return *ui_->EditMemo;
}

void TEditForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) return;
    QDialog::keyPressEvent(event);
}

// A key held with Alt, Ctrl or Meta is a command, never text: the memo would
// type the letter of an access key (Alt+O gave "o"). The editor's own
// commands (copy, paste, undo, word movement) carry no printable text and
// pass as before; so do Shift and the keypad.
bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->EditMemo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool command =
            (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0;
        const QString text = key->text();
        if (command && !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t')) return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TEditForm::editText(std::string& bytes) {
    const std::vector<std::string> lines = splitLines(bytes);
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += QChar(u'\n');
        text += fromCp437(lines[i]);
    }
    ui_->EditMemo->setPlainText(text);
    ui_->EditNote->clear();
    ui_->EditMemo->moveCursor(QTextCursor::Start);
    ui_->EditMemo->setFocus();
    if (exec() != QDialog::Accepted) return false;

    std::string edited;
    for (const QString& line : MainMemo::documentLines(*ui_->EditMemo->document())) {
        edited += toCp437(line);
        edited += "\r\n";
    }
    bytes = std::move(edited);
    return true;
}

}  // namespace quarnell
