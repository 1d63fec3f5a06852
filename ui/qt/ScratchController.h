#pragma once
// Scratch once: the commands that take a horse out of the odds tables of every
// report of the day (from the viewer's line or selection, or from the
// day-wide find), undo one of the day's scratches, and check only the reports
// the scratches changed, so that only those are printed again. Holds
// references only; everything it is given outlives it.
#include "state/AppState.h"
#include "ui/qt/MainView.h"

#include <functional>
#include <string>

namespace quarnell {

class MainMemo;
class ScratchDialog;
class UndoScratchDialog;

class ScratchController {
public:
    ScratchController(AppState& state, MainView& view, MainMemo& viewer);
    ~ScratchController();

    // Told after a scratch or an undo changed reports.
    void setChangedHook(std::function<void()> hook) { changed_ = std::move(hook); }

    // The name selected in the viewer, else the name in the line under its cursor.
    void scratchFromViewer();
    // Shows every entry line holding name and applies the lines confirmed.
    void scratch(const std::string& name);
    void undo();
    // Checks exactly the reports the day's scratches changed.
    void checkOnlyScratched();

    ScratchDialog& dialog();
    UndoScratchDialog& undoDialog();

private:
    std::vector<std::string> dayReports() const;
    void showAgain(const std::vector<std::string>& changed);

    AppState& state_;
    MainView& view_;
    MainMemo& viewer_;
    ScratchDialog* dialog_ = nullptr;
    UndoScratchDialog* undoDialog_ = nullptr;
    std::function<void()> changed_;
};

}  // namespace quarnell
