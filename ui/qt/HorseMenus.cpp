/*
 * Builds the Find and Scratches menus and sets each in the place of a named spacer on the menu
 * bar. Nothing is connected here: the actions go back to the caller in a HorseMenus, and they live
 * as long as the bar, which is the parent of both menus.
 */
#include "ui/qt/HorseMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace quarnell {

namespace {
// An empty key sequence, the default, gives the action no shortcut.
QAction* item(QMenu& menu, const char* name, const QString& text, const QKeySequence& keys = {}) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// Puts menu in the place of the spacer named spacerName (at the end when the
// bar has no such spacer).
void replaceSpacer(QMenuBar& bar, QMenu* menu, const char* spacerName) {
    for (QAction* action : bar.actions()) {
        if (action->objectName() == QLatin1String(spacerName)) {
            // The menu goes in while the spacer is still on the bar, since the spacer marks the
            // place. removeAction() only takes the spacer off the bar and does not delete it.
            bar.insertMenu(action, menu);
            bar.removeAction(action);
            return;
        }
    }
    bar.addMenu(menu);
}
}  // namespace

HorseMenus installHorseMenus(QMenuBar& bar) {
    HorseMenus menus;
    auto* find = new QMenu(QStringLiteral("&Find"), &bar);
    find->setObjectName(QStringLiteral("FindMenu"));
    // Ctrl+F belongs to the viewer's find bar; the item only names it.
    menus.findInReport = item(*find, "FindInReport", QStringLiteral("Find in This &Report\tCtrl+F"));
    menus.findInDay = item(*find, "FindInDay", QStringLiteral("Find in the &Whole Day..."),
                           QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    menus.findWatched =
        item(*find, "FindWatched", QStringLiteral("Find &Watched Names"), QKeySequence(Qt::Key_F7));
    find->addSeparator();
    menus.watchList = item(*find, "WatchList", QStringLiteral("Watch &List..."));
    auto* scratches = new QMenu(QStringLiteral("Scra&tches"), &bar);
    scratches->setObjectName(QStringLiteral("ScratchesMenu"));
    menus.scratch = item(*scratches, "ScratchHorse", QStringLiteral("&Scratch a Horse Everywhere..."),
                         QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    menus.undoScratch = item(*scratches, "UndoScratch", QStringLiteral("&Undo a Scratch..."));
    menus.checkScratched =
        item(*scratches, "CheckScratched", QStringLiteral("&Check Only the Reports Changed by Scratches"),
             QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    // Find goes first, so that on a bar without the spacers the two menus still stand in this
    // order at the end.
    replaceSpacer(bar, find, "MenuSpacer01");
    replaceSpacer(bar, scratches, "MenuSpacer02");
    return menus;
}

}  // namespace quarnell
