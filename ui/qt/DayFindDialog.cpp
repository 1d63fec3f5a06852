/*
 * Searches the day's reports on a worker thread and lists the hits in the window. search() stores
 * the tags and needles and starts the worker, which posts its progress and its result back as
 * queued calls, and finished() then fills the list. The worker gets copies of its input and shares
 * only the atomic stop_ flag with the window; widgets and the other members belong to the window's
 * thread. cancel() has to end a running worker before a new search starts or the dialog goes away.
 * generation_ tells the awaited result from one that was given up.
 */
#include "ui/qt/DayFindDialog.h"

#include "find/WatchList.h"
#include "io/FileError.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/MainMemo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <set>

namespace quarnell {

namespace {
// Used both to show several needles in the box and to split the typed text, so the two stay in
// step.
constexpr const char* kNeedleJoin = " | ";
// Progress is told about this many times in a whole search.
constexpr std::size_t kProgressSteps = 100;
}  // namespace

DayFindDialog::DayFindDialog(QWidget* parent, Opener opener, Scratcher scratcher)
    : QDialog(parent),
      opener_(std::move(opener)),
      scratcher_(std::move(scratcher)),
      box_(new QLineEdit(this)),
      findButton_(new QPushButton(QStringLiteral("&Find"), this)),
      cancelButton_(new QPushButton(QStringLiteral("&Cancel"), this)),
      progress_(new QProgressBar(this)),
      hits_(new QTreeWidget(this)),
      status_(new QLabel(this)) {
    setObjectName(QStringLiteral("DayFindDialog"));
    setWindowTitle(QStringLiteral("Find in the Whole Day"));
    resize(760, 460);
    box_->setObjectName(QStringLiteral("DayFindBox"));
    box_->setPlaceholderText(QStringLiteral("a horse, trainer or jockey (several: joined by \" | \")"));
    hits_->setObjectName(QStringLiteral("DayFindHits"));
    hits_->setColumnCount(3);
    hits_->setHeaderLabels({QStringLiteral("Report"), QStringLiteral("Line"), QStringLiteral("Text")});
    hits_->setRootIsDecorated(false);
    // Lets the tree skip measuring each row, which matters with many hits.
    hits_->setUniformRowHeights(true);
    hits_->setFont(MainMemo::viewerFont(12));
    hits_->header()->setStretchLastSection(true);
    hits_->setColumnWidth(0, 110);
    hits_->setColumnWidth(1, 50);
    auto* scratchButton = new QPushButton(QStringLiteral("&Scratch..."), this);
    scratchButton->setToolTip(QStringLiteral("Scratch the horse searched for, in every report of the day"));
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    // Enabled only while a search runs: search() turns it on, cancel() and finished() turn it off.
    cancelButton_->setEnabled(false);
    findButton_->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(box_, 1);
    top->addWidget(findButton_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(progress_, 1);
    middle->addWidget(cancelButton_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(scratchButton);
    bottom->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(hits_, 1);
    layout->addLayout(bottom);

    connect(findButton_, &QPushButton::clicked, this, &DayFindDialog::startFromBox);
    connect(box_, &QLineEdit::returnPressed, this, &DayFindDialog::startFromBox);
    connect(cancelButton_, &QPushButton::clicked, this, &DayFindDialog::cancel);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(hits_, &QTreeWidget::itemActivated, this, &DayFindDialog::openItem);
    connect(scratchButton, &QPushButton::clicked, this, [this] {
        // The name of the hit chosen, else the text searched for.
        std::string name = toCp437(box_->text());
        // A row holds the index of its hit in results_, and the hit holds the index of its needle
        // in needles_. So the name handed on is the one searched for, not the text of the line.
        if (const QTreeWidgetItem* item = hits_->currentItem()) {
            const int index = item->data(0, Qt::UserRole).toInt();
            if (index >= 0 && index < static_cast<int>(results_.size()))
                name = needles_[results_[static_cast<std::size_t>(index)].needle];
        }
        // A name that is empty after cleaning is not handed on.
        if (scratcher_ && !cleanWatchName(name).empty()) scratcher_(cleanWatchName(name));
    });
}

DayFindDialog::~DayFindDialog() {
    // The worker uses this object, so it must have ended before the members go. The child widgets
    // that cancel() updates still exist here.
    cancel();
}

void DayFindDialog::startFromBox() {
    std::vector<std::string> needles;
    const std::string typed = toCp437(box_->text());
    // For "Ann | Bob" the join is found at 3, which gives "Ann" and goes on at 6. No further join
    // is found, so bar becomes 9, "Bob" is taken, and from becomes 12, which ends the loop. Parts
    // that are empty after cleaning are dropped.
    for (std::size_t from = 0; from <= typed.size();) {
        std::size_t bar = typed.find(kNeedleJoin, from);
        if (bar == std::string::npos) bar = typed.size();
        const std::string name = cleanWatchName(typed.substr(from, bar - from));
        if (!name.empty()) needles.push_back(name);
        from = bar + std::string(kNeedleJoin).size();
    }
    // Searches the same reports as the last search() call. The members are passed by reference, so
    // search() must not clear baseFolder_ or tags_ before it assigns them.
    search(baseFolder_, tags_, needles);
}

void DayFindDialog::search(const std::string& baseFolder, const std::vector<std::string>& tags,
                           const std::vector<std::string>& needles) {
    // Comes first, so that no older worker is running when the members are replaced and stop_ is
    // reset.
    cancel();
    baseFolder_ = baseFolder;
    tags_ = tags;
    needles_ = needles;
    // The hits and their rows go together with the old needles, because both hold indexes that fit
    // only the search they came from.
    results_.clear();
    hits_->clear();
    std::string shown;
    for (const std::string& needle : needles) shown += (shown.empty() ? "" : kNeedleJoin) + needle;
    {
        const QSignalBlocker blocker(box_);
        box_->setText(fromCp437(shown));
    }
    show();
    raise();
    activateWindow();
    // With nothing to search for, the dialog still opens, with an empty list and the box ready for
    // typing.
    if (needles.empty()) {
        status_->setText(QStringLiteral("Type a name to find."));
        box_->setFocus();
        return;
    }
    progress_->setRange(0, static_cast<int>(tags.size()));
    progress_->setValue(0);
    status_->setText(QStringLiteral("Searching %1 reports...").arg(tags.size()));
    cancelButton_->setEnabled(true);
    // Must be reset before the worker starts: a flag left over from cancel() would stop the new
    // search at its first progress call.
    stop_ = false;
    // 250 reports give a step of 2. With 40 the division gives 0, so it is raised to 1, which also
    // keeps the remainder below from dividing by zero.
    const std::size_t step = std::max<std::size_t>(1, tags.size() / kProgressSteps);
    const int generation = ++generation_;
    // The input is captured by value, so the members can change while the worker reads its own
    // copies.
    worker_ = QThread::create([this, baseFolder, tags, needles, step, generation] {
        DayFindResult result;
        std::string error;
        try {
            result = findInDay(baseFolder, tags, needles, [this, step](std::size_t done, std::size_t total) {
                // Runs on the worker's thread, so the bar is set through a queued call. The last
                // report is always told, even when the total is no multiple of step.
                if (done % step == 0 || done == total)
                    QMetaObject::invokeMethod(
                        this, [this, done] { progress_->setValue(static_cast<int>(done)); },
                        Qt::QueuedConnection);
                // Returning false asks findInDay to stop, so a cancel takes effect at the next
                // progress call.
                return !stop_.load();
            });
        } catch (const std::exception& e) {
            // An exception must not leave the thread's function, so its text travels to finished()
            // in place of a result.
            error = e.what();
        }
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result), error, generation] {
                // A search cancelled and replaced by another reports to nobody.
                if (generation == generation_) finished(result, error);
            },
            Qt::QueuedConnection);
    });
    worker_->start();
}

void DayFindDialog::cancel() {
    if (worker_ == nullptr) return;
    stop_ = true;
    // Blocks the window until the worker has ended. This cannot deadlock, because the worker's
    // calls to the window are queued and it never waits for them.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    // The worker may already have queued its result. With the number raised, that result no longer
    // matches and is dropped, so finished() does not run for it.
    ++generation_;
    cancelButton_->setEnabled(false);
    status_->setText(
        QStringLiteral("Cancelled: %1 of %2 reports searched.").arg(progress_->value()).arg(tags_.size()));
}

void DayFindDialog::finished(DayFindResult result, std::string error) {
    if (worker_ != nullptr) {
        // The result is posted from within the worker, so the thread may still be ending. It must
        // have ended before the QThread is deleted.
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
    }
    cancelButton_->setEnabled(false);
    results_ = std::move(result.hits);
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < results_.size(); ++i) {
        const DayHit& hit = results_[i];
        auto* item =
            new QTreeWidgetItem({fromCp437(hit.tag), QString::number(hit.line), fromCp437(hit.text)});
        // The row keeps its index in results_, by which openItem() and the scratch button find the
        // hit again.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        item->setTextAlignment(1, Qt::AlignRight);
        items.append(item);
    }
    // Added in one call, so the tree updates once instead of for each row.
    hits_->addTopLevelItems(items);
    if (!items.isEmpty()) {
        // Choosing the first hit and giving the list the focus lets Enter open it at once.
        hits_->setCurrentItem(items.front());
        hits_->setFocus();
    }
    // The set counts each report once: three hits tagged E01Tam05, E01Tam05 and B01Tam05 show as 3
    // lines in 2 reports.
    std::set<std::string> reports;
    for (const DayHit& hit : results_) reports.insert(hit.tag);
    QString text = QStringLiteral("%1 lines in %2 of %3 reports")
                       .arg(results_.size())
                       .arg(reports.size())
                       .arg(tags_.size());
    if (result.cancelled) text = QStringLiteral("Cancelled: ") + text + QStringLiteral(" so far");
    // An error takes the place of the count. The list is empty then, because findInDay threw
    // before it returned any hits.
    if (!error.empty()) text = QString::fromLocal8Bit(error.c_str());
    if (results_.empty() && !result.cancelled && error.empty())
        text = QStringLiteral("Found in none of the %1 reports.").arg(tags_.size());
    status_->setText(text);
    progress_->setValue(progress_->maximum());
    // Sent last, so that a receiver finds the list and the status already filled.
    emit searchFinished();
}

void DayFindDialog::openItem() {
    const QTreeWidgetItem* item = hits_->currentItem();
    if (item == nullptr || !opener_) return;
    const int index = item->data(0, Qt::UserRole).toInt();
    // Guards the access below against a row whose index does not fit results_.
    if (index < 0 || index >= static_cast<int>(results_.size())) return;
    const DayHit& hit = results_[static_cast<std::size_t>(index)];
    // The needle comes from needles_, not from the box, whose text may have been changed since the
    // search.
    opener_(hit, needles_[hit.needle]);
}

}  // namespace quarnell
