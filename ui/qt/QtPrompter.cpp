/*
 * Asks the user for text, a name or a yes-or-no decision through modal Qt boxes over the parent
 * window. Each call builds its own box and waits for it, so no answer is carried over to the next.
 */
#include "ui/qt/QtPrompter.h"

#include <QInputDialog>
#include <QMessageBox>

namespace quarnell {

QtPrompter::QtPrompter(QWidget* parent) : parent_(parent) {}

// Answers are names the user types for files on disk: they are kept as the
// system's own (UTF-8) file name text.
std::optional<std::string> QtPrompter::askText(const std::string& caption, const std::string& prompt) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent_, QString::fromStdString(caption), QString::fromStdString(prompt),
                              QLineEdit::Normal, QString(), &ok);
    // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell
    // the two apart.
    if (!ok) return std::nullopt;
    return answer.toStdString();
}

std::optional<std::string> QtPrompter::askName(const NameQuestion& question) {
    QInputDialog box(parent_);
    box.setWindowTitle(QString::fromStdString(question.caption));
    box.setLabelText(QString::fromStdString(question.prompt));
    if (!question.choices.empty()) {
        QStringList items;
        for (const std::string& choice : question.choices) items << QString::fromStdString(choice);
        box.setComboBoxItems(items);
        box.setComboBoxEditable(true);
    }
    // With choices but no suggested text this is skipped, because setting an empty value would
    // blank the edit field instead of leaving the list's own entry showing.
    if (!question.text.empty() || question.choices.empty())
        box.setTextValue(QString::fromStdString(question.text));
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue().toStdString();
}

bool QtPrompter::confirm(const std::string& caption, const std::string& question) {
    // Closing the box with Escape counts as Cancel and gives false.
    return QMessageBox::question(parent_, QString::fromStdString(caption), QString::fromStdString(question),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

void QtPrompter::showMessage(const std::string& text) {
    QMessageBox::information(parent_, QString(), QString::fromStdString(text));
}

}  // namespace quarnell
