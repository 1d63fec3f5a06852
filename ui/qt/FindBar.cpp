/*
 * Finds a typed text in a plain text pane and shows the hits there. A change of the box, or of the
 * pane's text while the bar is visible, runs search(), which rebuilds matches_; select() then
 * makes one match current and moves the pane's cursor to it, and highlight() paints them all. The
 * matches hold block numbers and columns of the text last searched, so search() has to come first
 * whenever the text may have changed. Changes made while the bar is hidden are not followed;
 * opening it searches anew.
 */
#include "ui/qt/FindBar.h"

#include "find/TextMatch.h"
#include "ui/qt/Cp437.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>
#include <QToolButton>

namespace quarnell {

namespace {
constexpr int kMargin = 4;
}  // namespace

FindBar::FindBar(QPlainTextEdit& pane, std::function<void()> closed)
    : QFrame(&pane),
      pane_(pane),
      closed_(std::move(closed)),
      box_(new QLineEdit(this)),
      count_(new QLabel(this)) {
    setObjectName(QStringLiteral("FindBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    box_->setObjectName(QStringLiteral("FindBox"));
    box_->setPlaceholderText(QStringLiteral("Find"));
    box_->setFixedWidth(180);
    box_->installEventFilter(this);
    count_->setMinimumWidth(64);
    auto* previousButton = new QToolButton(this);
    previousButton->setText(QStringLiteral("\u25B2"));
    previousButton->setToolTip(QStringLiteral("Previous (Shift+F3)"));
    auto* nextButton = new QToolButton(this);
    nextButton->setText(QStringLiteral("\u25BC"));
    nextButton->setToolTip(QStringLiteral("Next (F3)"));
    auto* closeButton = new QToolButton(this);
    closeButton->setText(QStringLiteral("\u2715"));
    closeButton->setToolTip(QStringLiteral("Close (Esc)"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(2);
    layout->addWidget(box_);
    layout->addWidget(count_);
    layout->addWidget(previousButton);
    layout->addWidget(nextButton);
    layout->addWidget(closeButton);
    connect(box_, &QLineEdit::textChanged, this, [this] {
        search();
        // With no match, -1 leaves the pane's cursor alone and, matches_ being empty, takes the
        // old highlights off.
        select(matches_.empty() ? -1 : 0);
    });
    connect(box_, &QLineEdit::returnPressed, this, &FindBar::next);
    connect(previousButton, &QToolButton::clicked, this, &FindBar::previous);
    connect(nextButton, &QToolButton::clicked, this, &FindBar::next);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::close);
    // A new text in the pane (another report shown, an edit) is searched again.
    connect(pane_.document(), &QTextDocument::contentsChanged, this, [this] {
        if (!isVisible()) return;
        search();
        // No match is current after a change of the text, so typing in the pane does not move its
        // cursor; next() then starts at match 0.
        current_ = -1;
        highlight();
    });

    // The pane has to sit in its window by now: the window is asked for once, and the shortcuts
    // stay with the widget found here.
    QWidget* window = pane_.window();
    const auto shortcut = [window](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, window);
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, window, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { open(); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { next(); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { previous(); });
    pane_.installEventFilter(this);
    hide();
}

// The box's clear button comes with the first showing: looking its icon up in
// the icon themes takes longer than building the rest of the window.
void FindBar::showBar() {
    if (!box_->isClearButtonEnabled()) box_->setClearButtonEnabled(true);
    show();
    place();
}

void FindBar::place() {
    adjustSize();
    // The viewport's geometry is in the pane's coordinates, as the bar's own position is, and
    // leaves out the scroll bar. With a viewport 600 wide at x 0, right() is 599, and a bar 300
    // wide goes to 599 - 300 - 4 = 295. The width is final only after adjustSize().
    const QRect room = pane_.viewport()->geometry();
    move(room.right() - width() - kMargin, room.top() + kMargin);
    raise();
}

void FindBar::open() {
    const QTextCursor cursor = pane_.textCursor();
    // Qt puts a paragraph separator into selectedText() where the selection crosses into another
    // block; the search goes block by block, so such a text is not taken over.
    if (cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator))
        box_->setText(cursor.selectedText());
    showBar();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
    // Needed even after setText(): an unchanged text sends no textChanged, and close() has emptied
    // matches_.
    search();
    highlight();
}

void FindBar::showMatch(const QString& text, int block, int column) {
    showBar();
    {
        // Without the blocker textChanged would select the first match and scroll the pane there
        // before the wanted one is looked up.
        const QSignalBlocker blocker(box_);
        box_->setText(text);
    }
    search();
    int index = matches_.empty() ? -1 : 0;
    // Relies on matches_ being in text order. With matches at (2,5), (7,0) and (7,12), asking for
    // (7,3) passes the first two and takes index 2; asking for (9,0) finds none after it and keeps
    // index 0.
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const Match& m = matches_[i];
        if (m.block > block || (m.block == block && m.column >= column)) {
            index = static_cast<int>(i);
            break;
        }
    }
    select(index);
}

void FindBar::next() {
    if (!isVisible()) {
        open();
        return;
    }
    if (matches_.empty()) return;
    // Wraps at the end: with 5 matches, 4 goes to 0. From -1, no current match, it also gives 0.
    select((current_ + 1) % static_cast<int>(matches_.size()));
}

void FindBar::previous() {
    if (!isVisible()) {
        open();
        return;
    }
    if (matches_.empty()) return;
    const int size = static_cast<int>(matches_.size());
    // Adding size keeps the step back from 0 from going negative: with 5 matches, (0 - 1 + 5) % 5
    // = 4.
    select((current_ - 1 + size) % size);
}

void FindBar::close() {
    hide();
    matches_.clear();
    current_ = -1;
    // The empty list takes the highlights off; the text stays in the box for the next opening.
    pane_.setExtraSelections({});
    if (closed_) closed_();
}

// The text as the pane shows it, block by block, compared as code page 437
// bytes: each character of a block is one byte, so a byte column is a
// character position in its block. A typed character the code page does not
// have matches nothing.
void FindBar::search() {
    matches_.clear();
    const QString typed = box_->text();
    const std::string needle = toCp437(typed);
    // A character without a byte in the code page does not survive the way there and back, so the
    // comparison stops a search for something other than what was typed. matches_ is already empty
    // at this point.
    if (typed.isEmpty() || fromCp437(needle) != typed) {
        count_->setText(typed.isEmpty() ? QString() : QStringLiteral("no match"));
        return;
    }
    const TextMatch match(needle);
    std::vector<std::string> blocks;
    // Empty blocks go in too, so that an index in blocks is the block number select() and
    // highlight() look up.
    for (QTextBlock block = pane_.document()->begin(); block.isValid(); block = block.next())
        blocks.push_back(toCp437(block.text()));
    for (const LineMatch& m : match.findInLines(blocks))
        matches_.push_back(
            {static_cast<int>(m.line), static_cast<int>(m.column), static_cast<int>(m.length)});
    if (matches_.empty()) count_->setText(QStringLiteral("no match"));
}

// The index is -1 for none or a valid index into matches_; search() does not check current_
// against the new matches.
void FindBar::select(int index) {
    current_ = index;
    highlight();
    if (index < 0) return;
    const Match& m = matches_[static_cast<std::size_t>(index)];
    const QTextBlock block = pane_.document()->findBlockByNumber(m.block);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + m.column);
    // The first setPosition() sets the anchor, this one drags the cursor's end. A block at
    // position 120 with a match at column 8, length 5, gives the selection 128 to 133.
    cursor.setPosition(block.position() + m.column + m.length, QTextCursor::KeepAnchor);
    pane_.setTextCursor(cursor);
    pane_.centerCursor();
    count_->setText(QStringLiteral("%1 of %2").arg(index + 1).arg(matches_.size()));
}

// Extra selections are painted over the text and leave the document as it is, so they do not set
// off contentsChanged and another search. Each call replaces the whole earlier set.
void FindBar::highlight() {
    QList<QTextEdit::ExtraSelection> selections;
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const Match& m = matches_[i];
        const QTextBlock block = pane_.document()->findBlockByNumber(m.block);
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(block);
        selection.cursor.setPosition(block.position() + m.column);
        selection.cursor.setPosition(block.position() + m.column + m.length, QTextCursor::KeepAnchor);
        const bool currentOne = static_cast<int>(i) == current_;
        selection.format.setBackground(currentOne ? QColor(0xFF, 0x96, 0x32) : QColor(0xFF, 0xF0, 0x64));
        selection.format.setForeground(Qt::black);
        selections.append(selection);
    }
    pane_.setExtraSelections(selections);
    if (current_ < 0 && !matches_.empty()) count_->setText(QStringLiteral("%1 matches").arg(matches_.size()));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true ends the key here, so neither the box nor the window around it acts on
        // Esc as well.
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    } else if (watched == &pane_ && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace quarnell
