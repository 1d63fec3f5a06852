#include "ui/qt/SpinArrows.h"

#include <QLineEdit>
#include <QSpinBox>

namespace quarnell {

void showArrowsOnly(QSpinBox* box) {
    if (auto* edit = box->findChild<QLineEdit*>()) {
        edit->setReadOnly(true);
        edit->hide();
    }
}

}  // namespace quarnell
