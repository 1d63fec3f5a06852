#pragma once
// Watches the modal progress dialog of a print job each time the job lets
// events through: a posted event that posts itself again is delivered once
// per round of event processing. Remembers every label the dialog showed, and
// can press its Cancel button (once the job draws or sends) or run a callback
// at the first look.
#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>

#include <functional>
#include <utility>

namespace quarnell::test {

class ProgressWatch : public QObject {
public:
    // Watching starts at once and ends with the object.
    explicit ProgressWatch(bool pressCancel = false, std::function<void()> atFirstLook = {})
        : pressCancel_(pressCancel), atFirstLook_(std::move(atFirstLook)) {
        repost();
    }

    QStringList labels;  // each label seen, once per change
    QString objectName;  // the dialog's, when one was seen
    bool cancelPressed = false;

    bool sawLabelContaining(const QString& text) const {
        for (const QString& label : labels)
            if (label.contains(text)) return true;
        return false;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != LookEvent) return QObject::event(event);
        look();
        repost();
        return true;
    }

private:
    static constexpr QEvent::Type LookEvent = static_cast<QEvent::Type>(QEvent::User + 17);

    void repost() { QCoreApplication::postEvent(this, new QEvent(LookEvent)); }

    void look() {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        objectName = dialog->objectName();
        if (labels.isEmpty() || labels.back() != dialog->labelText()) labels << dialog->labelText();
        if (atFirstLook_) std::exchange(atFirstLook_, {})();
        // Cancel goes to the drawing or the sending, not to the question
        // about the destination's paper before them.
        if (!pressCancel_ || cancelPressed || dialog->labelText().startsWith(QStringLiteral("Asking")))
            return;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Cancel") && button->isEnabled()) {
                // click(), not a synthesized mouse press: that would process
                // events in the middle of this look.
                button->click();
                cancelPressed = true;
            }
        }
    }

    bool pressCancel_;
    std::function<void()> atFirstLook_;
};

}  // namespace quarnell::test
