#pragma once
// Marks a print command as running for its whole length, however it ends, so
// that the print commands ignore a second one meanwhile
// (AppState::printJobRunning). Given the view, it also disables PrintButton
// and enables it again at the end.
#include "ui/qt/MainView.h"

namespace quarnell {

class CommandGuard {
public:
    explicit CommandGuard(bool& running, MainView* view = nullptr) : running_(running), view_(view) {
        running_ = true;
        if (view_) view_->setPrintButtonEnabled(false);
    }
    ~CommandGuard() {
        if (view_) view_->setPrintButtonEnabled(true);
        running_ = false;
    }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

private:
    bool& running_;
    MainView* view_;
};

}  // namespace quarnell
