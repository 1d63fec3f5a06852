#pragma once
// The find commands of the main window: the find bars of the viewer and of
// the scratch editor, the find over the whole day, the watch list and its mark
// in the report list. A report holding a watched name is shown in the list on
// a yellow ground (the highlighter's mark; the list's geometry stays), found
// off the window's thread whenever the list is filled anew or a scratch
// changed reports. Holds references only; everything it is given outlives it.
#include "state/AppState.h"
#include "ui/qt/MainView.h"

#include <QColor>
#include <QObject>

#include <functional>
#include <set>
#include <string>

class QPlainTextEdit;
class QThread;

namespace quarnell {

class DayFindDialog;
class FindBar;
class MainMemo;
class ReportListBox;
class WatchListDialog;
struct DayHit;

class FindController : public QObject {
    Q_OBJECT
public:
    static constexpr QRgb WatchMark = 0xFFFFE566;  // the ground of a watched report

    // scratch: the scratch command for a name (from the day-wide find).
    FindController(AppState& state, MainView& view, ReportListBox& list, MainMemo& viewer,
                   std::function<void(const std::string&)> scratch);
    ~FindController() override;

    void findInReport();
    // Opens the day-wide find on the viewer's selection (or an empty box).
    void findInDay();
    void findWatched();
    void editWatchList();
    // Selects the hit's report in the list, shows it, scrolls the viewer to
    // the line and highlights the match.
    void openHit(const DayHit& hit, const std::string& needle);
    // Finds the watched names again and marks the reports holding them.
    void refreshMarks();

    FindBar& viewerBar() { return *viewerBar_; }
    // The scratch editor's find bar, given to its memo when the editor is
    // made (once; the editor then lives as long as the controller).
    void attachEditor(QPlainTextEdit& editorMemo);
    FindBar& editorBar() { return *editorBar_; }
    DayFindDialog& dayFind();
    WatchListDialog& watchDialog();
    const std::set<std::string>& marked() const { return marked_; }

signals:
    void marksShown();

private:
    std::vector<std::string> listTags() const;
    void showMarks();
    void stopMarking();

    AppState& state_;
    MainView& view_;
    ReportListBox& list_;
    MainMemo& viewer_;
    FindBar* viewerBar_;
    FindBar* editorBar_ = nullptr;
    std::function<void(const std::string&)> scratch_;
    DayFindDialog* dayFind_ = nullptr;
    WatchListDialog* watchDialog_ = nullptr;
    std::set<std::string> marked_;
    QThread* marker_ = nullptr;
    bool markPending_ = false;
    int markGeneration_ = 0;
};

}  // namespace quarnell
