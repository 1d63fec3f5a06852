#pragma once
// The splash window shown while the main window and the dialogs are built:
// client 384 x 262, centred on the screen, no controls, caption
// "    initializing...". Hidden (not destroyed) before the event loop starts.
// A long start says in it what it is doing (showProgress).
#include <QString>
#include <QWidget>

namespace quarnell {

class TSplash : public QWidget {
    Q_OBJECT
public:
    explicit TSplash(QWidget* parent = nullptr);
    // Shows the window and paints it at once.
    void showNow();
    // Shows `text` in the window and paints it at once (input waits).
    void showProgress(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString progress_;
};

}  // namespace quarnell
