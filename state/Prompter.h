#pragma once
// The text input box and the message box as the core sees them. The windows
// implement them over QInputDialog and QMessageBox; tests answer from a script.
#include <optional>
#include <string>

namespace quarnell {

class Prompter {
public:
    virtual ~Prompter() = default;
    // Asks for a text. Returns the answer, or nullopt when the user cancelled.
    virtual std::optional<std::string> askText(const std::string& caption, const std::string& prompt) = 0;
    // Asks a question with the buttons OK and Cancel. True for OK; Cancel and
    // a close by the title bar give false.
    virtual bool confirm(const std::string& caption, const std::string& question) = 0;
    virtual void showMessage(const std::string& text) = 0;
};

}  // namespace quarnell
