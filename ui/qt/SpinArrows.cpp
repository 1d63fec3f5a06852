#include "ui/qt/SpinArrows.h"

#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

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

void stepOnlyByClicks(QSpinBox* box) {
    auto* filter = new ClicksOnly(box);
    box->setFocusPolicy(Qt::NoFocus);
    box->installEventFilter(filter);
    if (auto* edit = box->findChild<QLineEdit*>()) {
        edit->setFocusPolicy(Qt::NoFocus);
        edit->installEventFilter(filter);
    }
}

}  // namespace quarnell
