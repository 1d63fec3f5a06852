#pragma once
// The browsing commands of the main window: "&Options", "&ScratchX" and the
// archive's "&Save" and "&Load". Holds references only; everything it uses must
// outlive it. File errors are shown through MainView::showMessage.
#include "state/AppState.h"
#include "ui/qt/MainView.h"
#include "state/Prompter.h"
#include "ui/qt/OnFirstUse.h"

namespace quarnell {

class TOptionsForm;
class TEditForm;

class BrowseController {
public:
    BrowseController(AppState& state, MainView& view, WindowRef<TOptionsForm> options,
                     WindowRef<TEditForm> editor, Prompter& prompter);

    // Runs the options dialog; on OK rebuilds the list, carries check marks and
    // the selection over by name and shows the selected report again.
    void optionsMenuClick();
    // Edits the selected report; on OK saves it, rescales its odds tables
    // (through "Quarnell.TMP") and shows the result.
    void menuEditClick();
    // Asks for a name and writes the checked reports to "Archive/" + name; an
    // archive of that name is replaced only after the user confirms it.
    void saveButtonClick();
    // Asks for a name and loads "Archive/" + name in place of the day's reports.
    void loadButtonClick();

private:
    std::string replaceEditsQuestion(const std::string& name) const;

    AppState& state_;
    MainView& view_;
    WindowRef<TOptionsForm> options_;
    WindowRef<TEditForm> editor_;
    Prompter& prompter_;
};

}  // namespace quarnell
