#pragma once
// The dialogs of scratch-once. ScratchDialog shows every entry line that holds
// the horse's name in the odds tables of the day, one row per report and line,
// each with a check box (checked; a line whose table holds the name more than
// once starts unchecked and says so, since which one is meant is the user's
// choice), and below them, for each table that would lose an entry, the sum
// of its implied chances before and after. OK applies the checked lines,
// Cancel changes nothing. UndoScratchDialog lists the day's scratches and
// undoes the one chosen. WatchListDialog edits the names the user follows.
#include "scratch/ScratchLines.h"
#include "scratch/ScratchList.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace quarnell {

class ScratchDialog : public QDialog {
    Q_OBJECT
public:
    using Finder = std::function<std::vector<ScratchCandidate>(const std::string& name)>;
    using Previewer = std::function<std::vector<TableChange>(const std::vector<ScratchCandidate>& chosen)>;
    ScratchDialog(QWidget* parent, Finder finder, Previewer previewer);

    // Shows the lines that hold name (the user may change it and find again)
    // modally. The chosen lines and the name on OK; nullopt on Cancel.
    struct Choice {
        std::string name;
        std::vector<ScratchCandidate> lines;
    };
    std::optional<Choice> choose(const std::string& name);

    QLineEdit* nameBox() const { return name_; }
    QTreeWidget* lineList() const { return lines_; }
    QPlainTextEdit* sums() const { return sums_; }
    QPushButton* okButton() const { return ok_; }

private:
    void find();
    std::vector<ScratchCandidate> checked() const;
    void showSums();

    Finder finder_;
    Previewer previewer_;
    QLineEdit* name_;
    QLabel* note_;
    QTreeWidget* lines_;
    QPlainTextEdit* sums_;
    QPushButton* ok_;
    std::string found_;  // the name the rows were found for
    std::vector<ScratchCandidate> candidates_;
};

class UndoScratchDialog : public QDialog {
    Q_OBJECT
public:
    // undo(index) undoes scratch index of the list and returns the list as it
    // is afterwards.
    using Undo = std::function<DayScratches(std::size_t index)>;
    UndoScratchDialog(QWidget* parent, Undo undo);

    void run(const DayScratches& list);
    QListWidget* scratchList() const { return list_; }
    QPushButton* undoButton() const { return undoButton_; }

private:
    void fill(const DayScratches& list);

    Undo undo_;
    QListWidget* list_;
    QPushButton* undoButton_;
};

class WatchListDialog : public QDialog {
    Q_OBJECT
public:
    explicit WatchListDialog(QWidget* parent);

    // Edits names modally; true on OK (names then hold the new list).
    bool edit(std::vector<std::string>& names);
    QLineEdit* nameBox() const { return name_; }
    QListWidget* nameList() const { return list_; }

private:
    QLineEdit* name_;
    QListWidget* list_;
    std::vector<std::string> names_;
};

}  // namespace quarnell
