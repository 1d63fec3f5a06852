#pragma once
// The menus of finding and scratching, put into the main menu bar in place of
// its first two spacers (right of "&Options"):
//   "&Find":       "Find in This &Report" (Ctrl+F, the viewer's find bar),
//                  "Find in the &Whole Day..." (Ctrl+Shift+F),
//                  "Find &Watched Names" (F7), "Watch &List..."
//   "Scra&tches":  "&Scratch a Horse Everywhere..." (Ctrl+Shift+S),
//                  "&Undo a Scratch...",
//                  "&Check Only the Reports Changed by Scratches" (Ctrl+Shift+K)
class QAction;
class QMenuBar;

namespace quarnell {

struct HorseMenus {
    QAction* findInReport = nullptr;
    QAction* findInDay = nullptr;
    QAction* findWatched = nullptr;
    QAction* watchList = nullptr;
    QAction* scratch = nullptr;
    QAction* undoScratch = nullptr;
    QAction* checkScratched = nullptr;
};

HorseMenus installHorseMenus(QMenuBar& bar);

}  // namespace quarnell
