/*
 * Ties the find bars, the day-wide find and the watch list to the report list and the viewer.
 * Commands run on the window's thread; only the search for watched names runs on a worker, which
 * gets copies of its input and posts its result back as a queued call. marked_, marker_ and
 * markGeneration_ are therefore touched on the window's thread alone and need no lock. A fill of
 * the list leads to refreshMarks(), which starts the worker, and its result to showMarks().
 */
#include "ui/qt/FindController.h"

#include "find/DayFind.h"
#include "find/WatchList.h"
#include "io/FileError.h"
#include "io/ProgramFiles.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/DayFindDialog.h"
#include "ui/qt/FindBar.h"
#include "ui/qt/MainMemo.h"
#include "ui/qt/ReportListBox.h"
#include "ui/qt/ScratchDialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>

#include <exception>

namespace quarnell {

FindController::FindController(AppState& state, MainView& view, ReportListBox& list, MainMemo& viewer,
                               std::function<void(const std::string&)> scratch)
    : state_(state),
      view_(view),
      list_(list),
      viewer_(viewer),
      viewerBar_(new FindBar(viewer, [this] { view_.focusReportList(); })),
      scratch_(std::move(scratch)) {
    // The list filled anew (a start, the options, an archive load): the marks
    // are found again once the filling is done.
    const auto listFilled = [this] {
        // A fill may report its rows in many signals; the first one sets the flag and the others
        // return, so 300 insertions in a row give one refresh. The zero timer fires once control
        // is back in the event loop. The flag is cleared before refreshMarks(), so a later fill
        // can ask again.
        if (markPending_) return;
        markPending_ = true;
        QTimer::singleShot(0, this, [this] {
            markPending_ = false;
            refreshMarks();
        });
    };
    connect(list_.model(), &QAbstractItemModel::rowsInserted, this, listFilled);
    connect(list_.model(), &QAbstractItemModel::modelReset, this, listFilled);
    listFilled();  // the start filled the list before the controller was made
}

FindController::~FindController() {
    // The worker uses this to post its result, so it has to end before the object goes.
    stopMarking();
}

// A second call changes nothing, even with another memo. editorBar() dereferences the pointer set
// here, so this call has to come before it.
void FindController::attachEditor(QPlainTextEdit& editorMemo) {
    if (editorBar_ == nullptr) editorBar_ = new FindBar(editorMemo, [&editorMemo] { editorMemo.setFocus(); });
}

// The dialogs are made when first used: the start makes the program's four
// dialogs only.
DayFindDialog& FindController::dayFind() {
    if (dayFind_ == nullptr)
        dayFind_ = new DayFindDialog(
            view_.window(), [this](const DayHit& hit, const std::string& needle) { openHit(hit, needle); },
            scratch_);
    return *dayFind_;
}

WatchListDialog& FindController::watchDialog() {
    if (watchDialog_ == nullptr) watchDialog_ = new WatchListDialog(view_.window());
    return *watchDialog_;
}

std::vector<std::string> FindController::listTags() const {
    std::vector<std::string> texts;
    for (const ListEntry& entry : view_.listEntries()) texts.push_back(entry.text);
    return reportsOfList(texts);
}

void FindController::findInReport() {
    viewerBar_->open();
}

void FindController::findInDay() {
    std::vector<std::string> needles;
    const QTextCursor cursor = viewer_.textCursor();
    if (cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator)) {
        const std::string selected = cleanWatchName(toCp437(cursor.selectedText()));
        // A selection that is empty once cleaned counts as none; the dialog then gets no needle
        // and its box the focus.
        if (!selected.empty()) needles.push_back(selected);
    }
    dayFind().search(state_.baseFolder, listTags(), needles);
    if (needles.empty()) dayFind().box()->setFocus();
}

void FindController::findWatched() {
    try {
        const std::vector<std::string> names = readWatchList(state_.path(WatchListFile));
        if (names.empty()) {
            view_.showMessage("The watch list is empty: add the names to follow with Find, Watch List.");
            return;
        }
        dayFind().search(state_.baseFolder, listTags(), names);
    } catch (const FileError& e) {
        view_.showMessage(e.what());
    }
}

void FindController::editWatchList() {
    try {
        const std::string path = state_.path(WatchListFile);
        std::vector<std::string> names = readWatchList(path);
        // A dialog closed without consent leaves both the file and the marks as they were.
        if (!watchDialog().edit(names)) return;
        writeWatchList(path, names);
        // Comes after the write, because refreshMarks() reads the names from the file again.
        refreshMarks();
    } catch (const FileError& e) {
        view_.showMessage(e.what());
    }
}

void FindController::openHit(const DayHit& hit, const std::string& needle) {
    const std::vector<ListEntry> entries = view_.listEntries();
    for (std::size_t row = 0; row < entries.size(); ++row) {
        // A report no longer in the list is still shown below; only the selection stays as it was.
        if (entries[row].text != hit.tag) continue;
        list_.selectQuietly(static_cast<int>(row));
        list_.scrollToItem(list_.item(static_cast<int>(row)));
        break;
    }
    try {
        view_.showInViewer(state_.path(hit.tag));
    } catch (const FileError& e) {
        view_.showMessage(e.what());
        // Going on would search whatever text the viewer holds instead of the hit's report.
        return;
    }
    viewerBar_->showMatch(fromCp437(needle), static_cast<int>(hit.line) - 1, static_cast<int>(hit.column));
}

void FindController::stopMarking() {
    if (marker_ == nullptr) return;
    // Blocks until the worker's function has returned; a running QThread must not be deleted. The
    // search is not cut short, so a long one holds up the caller.
    marker_->wait();
    delete marker_;
    marker_ = nullptr;
}

void FindController::refreshMarks() {
    std::vector<std::string> names;
    try {
        names = readWatchList(state_.path(WatchListFile));
    } catch (const FileError&) {
        // An unreadable watch list marks nothing; the dialog tells why when opened.
    }
    stopMarking();
    if (names.empty()) {
        marked_.clear();
        showMarks();
        return;
    }
    const int generation = ++markGeneration_;
    // The captures are evaluated here, before the thread starts, so listTags() reads the list on
    // the window's thread.
    marker_ = QThread::create([this, base = state_.baseFolder, tags = listTags(), names, generation] {
        std::set<std::string> found;
        try {
            // The namespace is needed: a bare findInDay would name the member function. The set is
            // filled only after the search has returned, so an exception from it leaves found
            // empty, and that empty set is posted too.
            for (const DayHit& hit : quarnell::findInDay(base, tags, names, {}, true).hits)
                found.insert(hit.tag);
        } catch (const std::exception&) {
            // A report that cannot be read is not marked.
        }
        QMetaObject::invokeMethod(
            this,
            [this, found, generation] {
                // A result may still wait in the queue when a newer search starts. Result 1
                // arriving with the counter at 2 is dropped; otherwise it would wait for the new
                // worker and show the old marks.
                if (generation != markGeneration_) return;  // a later search follows
                stopMarking();
                marked_ = found;
                showMarks();
            },
            Qt::QueuedConnection);
    });
    marker_->start();
}

// Only the entries whose mark changes are touched: a list of thousands filled
// anew with no watched names costs nothing here.
void FindController::showMarks() {
    const QBrush mark(QColor::fromRgba(FindController::WatchMark));
    for (int row = 0; row < list_.count(); ++row) {
        QListWidgetItem* item = list_.item(row);
        const bool watched = !marked_.empty() && marked_.count(list_.entryText(row)) != 0;
        // A default brush takes the mark off and gives the entry its normal ground back.
        const QBrush wanted = watched ? mark : QBrush();
        if (item->background() != wanted) item->setBackground(wanted);
    }
    emit marksShown();
}

}  // namespace quarnell
