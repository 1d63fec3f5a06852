#pragma once
// The text input box (QInputDialog) and message box (QMessageBox) over a window.
#include "state/Prompter.h"

class QWidget;

namespace quarnell {

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent);
    // The answer as UTF-8 file name text; nullopt on Cancel.
    std::optional<std::string> askText(const std::string& caption, const std::string& prompt) override;
    // With choices: an editable list box (typing completes a name of the list).
    std::optional<std::string> askName(const NameQuestion& question) override;
    // OK and Cancel, Cancel the default button.
    bool confirm(const std::string& caption, const std::string& question) override;
    void showMessage(const std::string& text) override;

private:
    QWidget* parent_;
};

}  // namespace quarnell
