#include "ui/qt/ReportListBox.h"

#include "ui/qt/Cp437.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>
#include <QToolTip>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace quarnell {

namespace {
constexpr int kTextRole = Qt::UserRole + 1;

qint64 monotonicMs() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}
}  // namespace

ReportListBox::ReportListBox(QWidget* parent) : QListWidget(parent), clock_(monotonicMs) {
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setGridSize(QSize(134, RowHeight));  // refitted to the width in fitRows()
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row != shownRow_) {
            previousRow_ = shownRow_;
            shownRow_ = row;
        }
        if (!quiet_) emit reportSelected(row);
    });
}

void ReportListBox::setEntries(const std::vector<ListEntry>& entries, int selection) {
    quiet_ = true;
    clear();
    for (const ListEntry& entry : entries) {
        auto* item = new QListWidgetItem(fromCp437(entry.text));
        item->setData(kTextRole, QByteArray(entry.text.data(), static_cast<qsizetype>(entry.text.size())));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(gridSize().width(), RowHeight));
        addItem(item);
    }
    quiet_ = false;
    selectQuietly(selection);
    shownRow_ = currentRow();
    previousRow_ = -1;  // the places of the old entries mean nothing in the new ones
}

void ReportListBox::setEmptyText(const QString& text) {
    emptyText_ = text;
    viewport()->update();
}

// The empty list's text, wrapped to the list's width (a long folder name
// anywhere), in the list's colour at a smaller face.
void ReportListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (count() > 0 || emptyText_.isEmpty()) return;
    QPainter painter(viewport());
    QFont small = font();
    small.setBold(false);
    small.setPixelSize(12);
    painter.setFont(small);
    painter.setPen(palette().color(QPalette::Text));
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(viewport()->rect().adjusted(6, 6, -6, -6)), emptyText_, option);
}

// A report tag of up to 15 characters is wider than a column at the list's
// font: the view cuts it with "…", and the whole tag shows as the entry's
// tooltip. Tags that fit have none. Measured when the pointer rests on an
// entry, so that filling a list of thousands measures none.
bool ReportListBox::textIsCut(int row) const {
    const QListWidgetItem* it = item(row);
    if (it == nullptr || it->text().isEmpty()) return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(QPoint(0, 0), QSize(gridSize().width(), RowHeight));
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = it->text();
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    // The text's room: what the check box leaves of the column, less the text margins.
    const int room = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this).width() - 2 * margin;
    return QFontMetrics(font()).horizontalAdvance(it->text()) > room;
}

bool ReportListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && textIsCut(index.row()))
        QToolTip::showText(help->globalPos(), item(index.row())->text(), viewport(), visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

std::string ReportListBox::entryText(int row) const {
    const QListWidgetItem* it = item(row);
    if (it == nullptr) return {};
    const QByteArray bytes = it->data(kTextRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::vector<ListEntry> ReportListBox::entries() const {
    std::vector<ListEntry> list;
    list.reserve(static_cast<std::size_t>(count()));
    for (int row = 0; row < count(); ++row) {
        list.push_back({entryText(row), item(row)->checkState() == Qt::Checked});
    }
    return list;
}

// The current row is the selection: the list selects one entry at a time and
// the current row changes first (the selection follows within the same event).
int ReportListBox::selectedIndex() const {
    return currentRow();
}

void ReportListBox::selectQuietly(int row) {
    quiet_ = true;
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(row));
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
    quiet_ = false;
}

void ReportListBox::checkAll() {
    for (int row = 0; row < count(); ++row) {
        item(row)->setCheckState(entryText(row).empty() ? Qt::Unchecked : Qt::Checked);
    }
}

void ReportListBox::clearAll() {
    for (int row = 0; row < count(); ++row) item(row)->setCheckState(Qt::Unchecked);
}

void ReportListBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
            search_.clear();
            emit backspacePressed();
            return;
        case Qt::Key_Space:
            if (QListWidgetItem* it = currentItem(); it != nullptr) {
                it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            search_.clear();
            QListWidget::keyPressEvent(event);
            return;
        default: break;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        typeAhead(typed);
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Page Down and Page Up move a column sideways, keeping the row: a column is
// the index's block of 15 reports. Beyond either end they stop at the first or
// the last entry.
QModelIndex ReportListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action != MovePageDown && action != MovePageUp) return QListWidget::moveCursor(action, modifiers);
    if (count() == 0) return {};
    if (currentRow() < 0) return model()->index(0, 0);
    const int step = action == MovePageDown ? RowsPerColumn : -RowsPerColumn;
    return model()->index(std::clamp(currentRow() + step, 0, count() - 1), 0);
}

// A click selects the entry it hits, also on its check box (where the view
// itself would only toggle the mark), and so shows its report. A click on the
// entry already selected reports it too, so that its report comes back after
// a help text or the schedule was shown.
void ReportListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    const int hit = indexAt(event->position().toPoint()).row();
    QListWidget::mousePressEvent(event);
    if (hit < 0) return;
    if (currentRow() != hit && event->button() == Qt::LeftButton) {
        setCurrentRow(hit, QItemSelectionModel::ClearAndSelect);
    } else if (currentRow() == before && hit == before) {
        emit reportSelected(before);
    }
}

void ReportListBox::typeAhead(const QString& typed) {
    const qint64 now = clock_();
    if (search_.isEmpty() || now - lastKeyMs_ >= TypeAheadMs) search_.clear();
    lastKeyMs_ = now;
    search_ += typed;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().startsWith(search_, Qt::CaseInsensitive)) {
            if (row != currentRow()) setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            scrollToItem(item(row));
            return;
        }
    }
}

void ReportListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    fitRows();
}

// Keeps exactly RowsPerColumn rows in a column and two columns in view,
// whatever the style's frame and scroll bar sizes are.
void ReportListBox::fitRows() {
    const int frame = 2 * frameWidth();
    const int bar = horizontalScrollBar()->sizeHint().height();
    // The view wraps when a row would reach the last pixel: one pixel more.
    const int spare = height() - frame - bar - (RowsPerColumn * RowHeight + 1);
    setViewportMargins(0, 0, 0, spare > 0 ? spare : 0);
    const int columnWidth = std::max(1, (width() - frame) / 2);
    if (gridSize().width() == columnWidth) return;
    setGridSize(QSize(columnWidth, RowHeight));
    for (int row = 0; row < count(); ++row) item(row)->setSizeHint(QSize(columnWidth, RowHeight));
    doItemsLayout();
}

}  // namespace quarnell
