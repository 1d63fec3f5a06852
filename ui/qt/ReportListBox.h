#pragma once
// The report list: a two-column check list of report names, 15 rows of 18
// pixels a column, scrolling sideways. Entries keep their 8-bit text exactly
// (shown through the code page 437 glyphs). Movement keys change the selection
// (Left and Right go to the neighbouring column, Page Down and Page Up a whole
// column of 15 rows sideways, keeping the row), Space toggles the check mark,
// a text too wide for its column is cut with "…" and shown whole as its
// tooltip; other characters search by type-ahead (case ignored, keys less than half a
// second apart join into one search text). Backspace is not handled here: it
// is reported through backspacePressed().
#include "state/AppState.h"

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

namespace quarnell {

class ReportListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int RowsPerColumn = 15;
    static constexpr int RowHeight = 18;
    static constexpr int TypeAheadMs = 500;

    explicit ReportListBox(QWidget* parent = nullptr);

    // Replaces every entry; selection -1 selects nothing. Emits nothing.
    void setEntries(const std::vector<ListEntry>& entries, int selection);
    std::vector<ListEntry> entries() const;
    std::string entryText(int row) const;
    int selectedIndex() const;  // -1 when none
    // Selects row without emitting reportSelected (-1 clears the selection).
    void selectQuietly(int row);
    // The entry selected before the one selected now (-1 when none since the
    // entries were set).
    int previousSelection() const { return previousRow_; }

    // What the list says while it has no entries (none by default).
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }

    void checkAll();  // every non-empty entry checked, empty ones unchecked
    void clearAll();  // every entry unchecked

    // Milliseconds of a monotonic clock for the type-ahead rule (tests set it).
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

signals:
    // The selection moved to row by the user (click, movement key, type-ahead),
    // or the user clicked the entry already selected.
    void reportSelected(int row);
    void backspacePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void typeAhead(const QString& typed);
    void fitRows();
    bool textIsCut(int row) const;

    std::function<qint64()> clock_;
    QString search_;
    qint64 lastKeyMs_ = 0;
    bool quiet_ = false;
    int shownRow_ = -1;     // the entry selected now
    int previousRow_ = -1;  // the one before it
    QString emptyText_;
};

}  // namespace quarnell
