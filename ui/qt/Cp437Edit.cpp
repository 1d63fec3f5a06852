#include "ui/qt/Cp437Edit.h"

#include "ui/qt/Cp437.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace quarnell {

Cp437Edit::Cp437Edit(QWidget* parent) : QPlainTextEdit(parent) {}

void Cp437Edit::keyPressEvent(QKeyEvent* event) {
    const QString missing = notInCp437(event->text());
    if (!missing.isEmpty()) {
        event->accept();
        emit refused(missing, false);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Cp437Edit::inputMethodEvent(QInputMethodEvent* event) {
    const QString missing = notInCp437(event->commitString());
    if (!missing.isEmpty()) {
        event->accept();
        emit refused(missing, false);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// A paste is taken whole or not at all: half a pasted line would put the
// columns of an odds table out of place unseen.
void Cp437Edit::insertFromMimeData(const QMimeData* source) {
    const QString missing = source != nullptr ? notInCp437(source->text()) : QString();
    if (!missing.isEmpty()) {
        emit refused(missing, true);
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace quarnell
