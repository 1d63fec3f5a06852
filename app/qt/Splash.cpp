/*
 * Shows a small captioned window during the start, when no event loop is running yet to paint it.
 * Both show functions therefore repaint and then process the waiting events themselves. progress_
 * carries the text from showProgress to paintEvent, so it is set before the repaint.
 */
#include "app/qt/Splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace quarnell {

TSplash::TSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("    initializing..."));
    setFixedSize(384, 262);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a free area of 1920 x 1040 at (0, 0) the centre is (959, 519), which puts the top
        // left corner at (768, 389).
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}

void TSplash::showNow() {
    show();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplash::showProgress(const QString& text) {
    if (text == progress_) return;
    progress_ = text;
    // The text is kept even while the window is hidden, so a later show paints it.
    if (!isVisible()) return;
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplash::paintEvent(QPaintEvent*) {
    if (progress_.isEmpty()) return;
    QPainter painter(this);
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, progress_);
}

}  // namespace quarnell
