/*
 * Three modal dialogs that keep their rows tied to data by index. ScratchDialog finds candidates,
 * shows one row for each, and on every change of a check mark asks its previewer for the new sums;
 * it changes no report itself but hands the checked candidates back to its caller.
 * UndoScratchDialog acts at once through its callback and refills from the list that returns, so
 * closing it cancels nothing. WatchListDialog edits a private copy of the names and gives it back
 * only on OK. Text is held in code page 437 and converted where it enters or leaves a widget.
 */
#include "ui/qt/ScratchDialogs.h"

#include "find/WatchList.h"
#include "scratch/DayScratch.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/MainMemo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <set>

namespace quarnell {

namespace {
// Formats with three decimals, so 1.18 reads 1.180. snprintf cuts a longer result to 15 characters
// and the closing null, so the buffer cannot overflow.
QString sum(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", value);
    return QString::fromLatin1(text);
}
}  // namespace

ScratchDialog::ScratchDialog(QWidget* parent, Finder finder, Previewer previewer)
    : QDialog(parent),
      finder_(std::move(finder)),
      previewer_(std::move(previewer)),
      name_(new QLineEdit(this)),
      note_(new QLabel(this)),
      lines_(new QTreeWidget(this)),
      sums_(new QPlainTextEdit(this)),
      ok_(nullptr) {
    setObjectName(QStringLiteral("ScratchDialog"));
    setWindowTitle(QStringLiteral("Scratch"));
    resize(780, 480);
    name_->setObjectName(QStringLiteral("ScratchName"));
    auto* findButton = new QPushButton(QStringLiteral("&Find"), this);
    note_->setWordWrap(true);
    lines_->setObjectName(QStringLiteral("ScratchLines"));
    lines_->setColumnCount(3);
    lines_->setHeaderLabels({QStringLiteral("Report"), QStringLiteral("Line"), QStringLiteral("Entry")});
    // The rows are a flat list, so no room is kept for expand marks.
    lines_->setRootIsDecorated(false);
    lines_->setFont(MainMemo::viewerFont(12));
    lines_->setColumnWidth(0, 120);
    lines_->setColumnWidth(1, 50);
    sums_->setObjectName(QStringLiteral("ScratchSums"));
    sums_->setReadOnly(true);
    sums_->setMaximumHeight(110);
    sums_->setFont(MainMemo::viewerFont(12));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Horse:"), this));
    top->addWidget(name_, 1);
    top->addWidget(findButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note_);
    layout->addWidget(lines_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Sums of the implied chances, before and after:"), this));
    layout->addWidget(sums_);
    layout->addWidget(buttons);

    connect(findButton, &QPushButton::clicked, this, &ScratchDialog::find);
    // Enter finds the name typed; it never applies a scratch by itself.
    findButton->setAutoDefault(true);
    findButton->setDefault(true);
    // An auto-default button becomes the default while it has the focus; without this, Enter could
    // press OK after the user had tabbed to it.
    ok_->setAutoDefault(false);
    // Fires when a check mark changes, which keeps the sums and the OK button in step with the
    // rows.
    connect(lines_, &QTreeWidget::itemChanged, this, &ScratchDialog::showSums);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Finds before exec(), so the dialog opens with its rows filled. The result is nullopt on Cancel,
// and also when OK is pressed after the name was edited without a new find: rows found for one
// name are never returned under another. Both sides of that comparison have gone through
// scratchName, so an edit it maps to the same name does not count as a change.
std::optional<ScratchDialog::Choice> ScratchDialog::choose(const std::string& name) {
    name_->setText(fromCp437(name));
    find();
    if (exec() != QDialog::Accepted) return std::nullopt;
    // A name changed after the last find is found again before anything is applied.
    if (scratchName(toCp437(name_->text())) != found_) return std::nullopt;
    // The lines are copies, so the caller's choice stays valid when a later find replaces
    // candidates_.
    return Choice{found_, checked()};
}

// Replaces candidates_ and the rows together; checked() relies on the two matching. Check marks
// set by the user are lost with the old rows.
void ScratchDialog::find() {
    found_ = scratchName(toCp437(name_->text()));
    // An empty name never reaches the finder; it gives no rows and the note asks for a name.
    candidates_ = found_.empty() ? std::vector<ScratchCandidate>{} : finder_(found_);
    // Holds back itemChanged while the rows are rebuilt, so showSums() does not run on a
    // half-filled list. It is called once at the end instead, where no signal is needed. Only the
    // widget's own signals are blocked; the view still hears its model.
    const QSignalBlocker blocker(lines_);
    lines_->clear();
    std::set<std::string> reports;
    bool shared = false;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const ScratchCandidate& c = candidates_[i];
        // A set, since a report with several entry lines counts once in the note: lines in A, A
        // and B make 3 entry lines in 2 reports.
        reports.insert(c.tag);
        auto* item = new QTreeWidgetItem({fromCp437(c.tag), QString::number(c.line), fromCp437(c.text)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, c.sharedTable ? Qt::Unchecked : Qt::Checked);
        // The row carries its index into candidates_, so checked() can get back the whole
        // candidate and not just the three texts shown.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        if (c.sharedTable) {
            shared = true;
            item->setToolTip(2, QStringLiteral("Another line of this odds table holds the name too"));
            for (int column = 0; column < 3; ++column) item->setBackground(column, QColor(0xFF, 0xE0, 0xE0));
        }
        lines_->addTopLevelItem(item);
    }
    const QString shownName = QStringLiteral("\u201C") + fromCp437(found_) + QStringLiteral("\u201D");
    if (found_.empty()) {
        note_->setText(QStringLiteral("Type the name of the horse to scratch."));
    } else if (candidates_.empty()) {
        note_->setText(shownName + QStringLiteral(" is in no entry line of an odds table of today's reports: "
                                                  "there is nothing to scratch."));
    } else {
        QString text = QStringLiteral(
                           "%1: %2 entry lines in %3 reports. OK takes the checked lines out of their "
                           "odds tables and rescales those tables; Cancel changes nothing.")
                           .arg(shownName)
                           .arg(candidates_.size())
                           .arg(reports.size());
        if (shared)
            text += QStringLiteral(
                " The name is in more than one line of some tables (shaded): check the one "
                "meant.");
        note_->setText(text);
    }
    // Needed even when no row was found: it empties the old sums and disables OK.
    showSums();
}

// Goes through the rows in the order shown and looks each checked one up by its stored index. The
// index is valid because find() is the only place that fills either side.
std::vector<ScratchCandidate> ScratchDialog::checked() const {
    std::vector<ScratchCandidate> chosen;
    for (int i = 0; i < lines_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lines_->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            chosen.push_back(candidates_[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())]);
    }
    return chosen;
}

// Runs after each find and each change of a check mark. With nothing checked, OK is disabled and
// the previewer is not called, so the sums are simply blank.
void ScratchDialog::showSums() {
    const std::vector<ScratchCandidate> chosen = checked();
    ok_->setEnabled(!chosen.empty());
    QString text;
    if (!chosen.empty()) {
        for (const TableChange& change : previewer_(chosen)) {
            text += QStringLiteral("%1, table at line %2, %3 out:  first column %4 -> %5,  second %6 -> %7\n")
                        .arg(fromCp437(change.tag))
                        .arg(change.header)
                        .arg(change.removed)
                        .arg(sum(change.before[0]), sum(change.after[0]), sum(change.before[1]),
                             sum(change.after[1]));
        }
    }
    sums_->setPlainText(text);
}

UndoScratchDialog::UndoScratchDialog(QWidget* parent, Undo undo)
    : QDialog(parent), undo_(std::move(undo)), list_(new QListWidget(this)), undoButton_(nullptr) {
    setObjectName(QStringLiteral("UndoScratchDialog"));
    setWindowTitle(QStringLiteral("Undo a Scratch"));
    resize(560, 360);
    list_->setObjectName(QStringLiteral("ScratchList"));
    auto* note =
        new QLabel(QStringLiteral("Undoing a scratch restores the reports it changed from their untouched "
                                  "copies and applies the other scratches to them again. A hand edit "
                                  "made in those reports (ScratchX) is replaced."),
                   this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // ActionRole leaves the dialog open after a click, so several scratches can be undone one
    // after another.
    undoButton_ = buttons->addButton(QStringLiteral("&Undo the Scratch"), QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(note);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(undoButton_, &QPushButton::clicked, this, [this] {
        const int row = list_->currentRow();
        // The row number is the index handed to the callback, which holds only while the rows keep
        // the order of the scratches. The returned list replaces all rows at once, because the
        // later indexes shift after an undo.
        if (row >= 0) fill(undo_(static_cast<std::size_t>(row)));
    });
}

void UndoScratchDialog::run(const DayScratches& list) {
    fill(list);
    // The dialog's result is not needed: each undo was already carried out at its click.
    exec();
}

// Adds one row per scratch in list order, since the row serves as the index for undo_.
void UndoScratchDialog::fill(const DayScratches& list) {
    list_->clear();
    for (const Scratch& scratch : list.scratches) {
        QString reports;
        // Wraps the single scratch in a list of its own to learn which reports that one changed.
        // Changes in A and B are shown after the name as (A, B).
        for (const std::string& tag : reportsChangedByScratches(DayScratches{list.raceDate, {scratch}}))
            reports += (reports.isEmpty() ? QString() : QStringLiteral(", ")) + fromCp437(tag);
        list_->addItem(fromCp437(scratch.name) + QStringLiteral("   (") + reports + QStringLiteral(")"));
    }
    // clear() leaves no current row; choosing the first gives the Undo button a target straight
    // away. An empty list disables the button.
    if (list_->count() > 0) list_->setCurrentRow(0);
    undoButton_->setEnabled(list_->count() > 0);
}

WatchListDialog::WatchListDialog(QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(this)), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("WatchListDialog"));
    setWindowTitle(QStringLiteral("Watch List"));
    resize(380, 360);
    name_->setObjectName(QStringLiteral("WatchName"));
    name_->setPlaceholderText(QStringLiteral("a horse, trainer or jockey to follow"));
    list_->setObjectName(QStringLiteral("WatchNames"));
    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* top = new QHBoxLayout;
    top->addWidget(name_, 1);
    top->addWidget(add);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addWidget(remove);
    layout->addWidget(buttons);
    // names_ and list_ must stay equal row by row. When addWatchName accepts the name, the text
    // shown is taken from names_.back(), so the row holds the stored form and not the typed one.
    // When it declines, no row is added; the box is cleared in both cases.
    const auto addName = [this] {
        if (addWatchName(names_, toCp437(name_->text()))) list_->addItem(fromCp437(names_.back()));
        name_->clear();
    };
    connect(add, &QPushButton::clicked, this, addName);
    add->setDefault(true);  // Enter adds the name typed
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = list_->currentRow();
        if (row < 0) return;
        names_.erase(names_.begin() + row);
        // takeItem() removes the row but hands its ownership to the caller, so the item has to be
        // deleted here.
        delete list_->takeItem(row);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Starts again from the caller's names each time, so edits left from a cancelled run are dropped.
// The caller's vector is written only after OK.
bool WatchListDialog::edit(std::vector<std::string>& names) {
    names_ = names;
    list_->clear();
    for (const std::string& name : names_) list_->addItem(fromCp437(name));
    name_->clear();
    name_->setFocus();
    if (exec() != QDialog::Accepted) return false;
    names = names_;
    return true;
}

}  // namespace quarnell
