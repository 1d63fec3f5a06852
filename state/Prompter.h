#pragma once
// The text input box and the message box as the core sees them. The windows
// implement them over QInputDialog and QMessageBox; tests answer from a script.
#include <optional>
#include <string>
#include <vector>

namespace quarnell {

class Prompter {
public:
    virtual ~Prompter() = default;
    // Asks for a text. Returns the answer, or nullopt when the user cancelled.
    virtual std::optional<std::string> askText(const std::string& caption, const std::string& prompt) = 0;
    // Asks for a name in a box that opens holding `text` and offers `choices`
    // (in this order, the first one chosen when text is empty) beside typing
    // one. Without choices and text it is askText.
    struct NameQuestion {
        std::string caption, prompt;
        std::string text;
        std::vector<std::string> choices;
    };
    virtual std::optional<std::string> askName(const NameQuestion& question) {
        return askText(question.caption, question.prompt);
    }
    // Asks a question with the buttons OK and Cancel. True for OK; Cancel and
    // a close by the title bar give false.
    virtual bool confirm(const std::string& caption, const std::string& question) = 0;
    virtual void showMessage(const std::string& text) = 0;
};

}  // namespace quarnell
