/*
 * Reshapes a QSpinBox through its inner line edit, its style sheet and an event filter, with no
 * subclass of the box. The three functions act on the box as it is when they are called.
 */
#include "ui/qt/SpinArrows.h"

#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace quarnell {

namespace {
// Swallows the keys and wheel turns that reach a box stepped only by clicks.
class ClicksOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            // Accepting the event also keeps it from going on to the parent widget; returning true
            // keeps it from the box.
            case QEvent::Wheel: event->accept(); return true;
            default: return QObject::eventFilter(watched, event);
        }
    }
};
}  // namespace

void showArrowsOnly(QSpinBox* box) {
    if (auto* edit = box->findChild<QLineEdit*>()) {
        edit->setReadOnly(true);
        edit->hide();
    }
}

// Uses the box's present size, so it must be called once that is final. A height of 41 gives
// buttons of 20 and 21 pixels, leaving no gap, and arrows of 10.
void showArrowsAsFace(QSpinBox* box) {
    showArrowsOnly(box);
    const int width = box->width();
    const int half = box->height() / 2;
    box->setStyleSheet(
        QStringLiteral("QSpinBox { padding: 0px; }"
                       "QSpinBox::up-button { subcontrol-origin: border;"
                       " subcontrol-position: top left; width: %1px; height: %2px; }"
                       "QSpinBox::down-button { subcontrol-origin: border;"
                       " subcontrol-position: bottom left; width: %1px; height: %3px; }"
                       "QSpinBox::up-arrow, QSpinBox::down-arrow { width: %4px; height: %4px; }")
            .arg(width)
            .arg(half)
            .arg(box->height() - half)
            .arg(std::max(8, half / 2)));
}

void stepOnlyByClicks(QSpinBox* box) {
    auto* filter = new ClicksOnly(box);
    box->setFocusPolicy(Qt::NoFocus);
    box->installEventFilter(filter);
    if (auto* edit = box->findChild<QLineEdit*>()) {
        edit->setFocusPolicy(Qt::NoFocus);
        // The line edit receives events of its own, so it needs the filter too.
        edit->installEventFilter(filter);
    }
}

}  // namespace quarnell
