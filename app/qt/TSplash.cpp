/*
 * Puts up a captioned window of fixed size in the middle of the primary screen's free area and
 * paints it without waiting for an event loop.
 */
#include "app/qt/TSplash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace quarnell {

TSplash::TSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("    initializing..."));
    setFixedSize(384, 262);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}

void TSplash::showNow() {
    show();
    repaint();
    // Clicks and keys stay queued, so none is handled halfway through the start.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quarnell
