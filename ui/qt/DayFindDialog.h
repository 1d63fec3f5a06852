#pragma once
// "Find in the Whole Day": one search through every report of the list for a
// typed text (or the watched names), run off the window's thread with its
// progress shown and a Cancel button; each hit is listed as its report's tag,
// line number and the line's text. Enter or a double click on a hit opens it
// (the opener shows the report at that line with the match highlighted);
// "Scratch..." hands the searched name to the scratch command. The dialog is
// not modal: the window stays in use while it is open.
#include "find/DayFind.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTreeWidget;

namespace quarnell {

class DayFindDialog : public QDialog {
    Q_OBJECT
public:
    // opener: shows a hit (the needle that matched is given as its text).
    using Opener = std::function<void(const DayHit& hit, const std::string& needle)>;
    using Scratcher = std::function<void(const std::string& name)>;
    DayFindDialog(QWidget* parent, Opener opener, Scratcher scratcher);
    ~DayFindDialog() override;

    // Searches the reports of tags in baseFolder for the needles (shown in the
    // box joined by " | " when there are several) and shows the dialog.
    void search(const std::string& baseFolder, const std::vector<std::string>& tags,
                const std::vector<std::string>& needles);
    // Stops a search that runs and waits for its thread.
    void cancel();
    bool running() const { return worker_ != nullptr; }

    QTreeWidget* hitList() const { return hits_; }
    QLineEdit* box() const { return box_; }
    QLabel* status() const { return status_; }

signals:
    void searchFinished();

private:
    void startFromBox();
    void finished(DayFindResult result, std::string error);
    void openItem();

    Opener opener_;
    Scratcher scratcher_;
    QLineEdit* box_;
    QPushButton* findButton_;
    QPushButton* cancelButton_;
    QProgressBar* progress_;
    QTreeWidget* hits_;
    QLabel* status_;
    QThread* worker_ = nullptr;
    std::atomic<bool> stop_{false};
    int generation_ = 0;  // of the search whose results the dialog waits for
    std::string baseFolder_;
    std::vector<std::string> tags_;
    std::vector<std::string> needles_;
    std::vector<DayHit> results_;
};

}  // namespace quarnell
