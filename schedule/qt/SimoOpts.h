#pragma once
// "SimoOpts": the schedule's optimum and maximum lines per page (32 to 64 in
// steps of 4, optimum never above maximum) and the 2-up choice. The values are
// committed to AppState (simoOptimum, simoMaximum, simoTwoUp) on OK only.
#include "state/AppState.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class TSimoOpts;
}

namespace quarnell {

class TSimoOpts : public QDialog {
    Q_OBJECT
public:
    explicit TSimoOpts(AppState& state, QWidget* parent = nullptr);
    ~TSimoOpts() override;

    // Sets both up-downs, both panels, the pending values and x2 from the state.
    void loadFromState();
    // The x2 check box as the user left it (read directly by the schedule print,
    // committed or not).
    bool twoUpChecked() const;

    std::uint16_t pendingOptimum() const { return pendingOptimum_; }
    std::uint16_t pendingMaximum() const { return pendingMaximum_; }

    // The key events of the dialog itself show a message box with "KEYPRESS",
    // "KEYDOWN" or "KEYUP"; tests replace the box with their own hook.
    void setKeyMessageHook(std::function<void(const QString&)> hook);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private slots:
    void optimumLinesClick(int position);
    void maximumLinesClick(int position);
    void x2Click(bool checked);
    void okClick();

private:
    bool keyIsForDialogItself() const;
    void showKeyMessage(const QString& text);

    AppState& state_;
    std::unique_ptr<Ui::TSimoOpts> ui_;
    std::uint16_t pendingOptimum_ = 32;
    std::uint16_t pendingMaximum_ = 64;
    bool pendingTwoUp_ = false;
    std::function<void(const QString&)> keyMessageHook_;
};

}  // namespace quarnell
