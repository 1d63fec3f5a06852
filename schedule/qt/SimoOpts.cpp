/*
 * Edits the paging settings on pending copies, so the shared state changes only when OK writes all
 * three back. Moving either spin box updates its pending value and panel, and drags the other
 * limit along when the two would cross. The dialog object can be shown repeatedly: loadFromState
 * before each showing drops whatever an earlier showing left uncommitted.
 */
#include "schedule/qt/SimoOpts.h"

#include "ui/qt/SpinArrows.h"
#include "ui_SimoOpts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace quarnell {

namespace {
void setPosition(QSpinBox* box, std::uint16_t value) {
    // With signals blocked, a move made by code does not run optimumLinesClick or
    // maximumLinesClick; callers therefore set the pending value and the panel text themselves.
    const QSignalBlocker blocker(box);
    box->setValue(value);
}
}  // namespace

TSimoOpts::TSimoOpts(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), ui_(std::make_unique<Ui::TSimoOpts>()) {
    ui_->setupUi(this);
    setFixedSize(size());
    showArrowsAsFace(ui_->OptimumLines);
    showArrowsAsFace(ui_->MaximumLines);
    keyMessageHook_ = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
    connect(ui_->OptimumLines, &QSpinBox::valueChanged, this, &TSimoOpts::optimumLinesClick);
    connect(ui_->MaximumLines, &QSpinBox::valueChanged, this, &TSimoOpts::maximumLinesClick);
    connect(ui_->x2, &QCheckBox::clicked, this, &TSimoOpts::x2Click);
    connect(ui_->OK, &QPushButton::clicked, this, &TSimoOpts::okClick);
    loadFromState();
}

// Defined here because unique_ptr needs the complete Ui::TSimoOpts to delete it, and the header
// only declares that type.
TSimoOpts::~TSimoOpts() = default;

void TSimoOpts::loadFromState() {
    pendingOptimum_ = state_.simoOptimum;
    pendingMaximum_ = state_.simoMaximum;
    pendingTwoUp_ = state_.simoTwoUp;
    setPosition(ui_->OptimumLines, pendingOptimum_);
    setPosition(ui_->MaximumLines, pendingMaximum_);
    ui_->OptimumPanel->setText(QString::number(pendingOptimum_));
    ui_->MaximumPanel->setText(QString::number(pendingMaximum_));
    // No blocker is needed: setChecked does not emit clicked, so x2Click does not run.
    ui_->x2->setChecked(pendingTwoUp_);
}

bool TSimoOpts::twoUpChecked() const {
    return ui_->x2->isChecked();
}

void TSimoOpts::setKeyMessageHook(std::function<void(const QString&)> hook) {
    keyMessageHook_ = std::move(hook);
}

void TSimoOpts::optimumLinesClick(int position) {
    pendingOptimum_ = static_cast<std::uint16_t>(position);
    ui_->OptimumPanel->setText(QString::number(position));
    // The limit just moved wins: raising the optimum to 52 while the maximum is 48 takes the
    // maximum to 52 as well.
    if (pendingOptimum_ > pendingMaximum_) {
        pendingMaximum_ = pendingOptimum_;
        setPosition(ui_->MaximumLines, pendingMaximum_);
        ui_->MaximumPanel->setText(QString::number(pendingMaximum_));
    }
}

void TSimoOpts::maximumLinesClick(int position) {
    pendingMaximum_ = static_cast<std::uint16_t>(position);
    ui_->MaximumPanel->setText(QString::number(position));
    // The mirror case: lowering the maximum to 40 under an optimum of 48 pulls the optimum down to
    // 40.
    if (pendingMaximum_ < pendingOptimum_) {
        pendingOptimum_ = pendingMaximum_;
        setPosition(ui_->OptimumLines, pendingOptimum_);
        ui_->OptimumPanel->setText(QString::number(pendingOptimum_));
    }
}

void TSimoOpts::x2Click(bool checked) {
    pendingTwoUp_ = checked;
}

void TSimoOpts::okClick() {
    state_.simoOptimum = pendingOptimum_;
    state_.simoMaximum = pendingMaximum_;
    state_.simoTwoUp = pendingTwoUp_;
    accept();
}

// Keys a control leaves unused (Return, Escape, letters on a button...) also
// travel up to the dialog; only those sent to the dialog itself, while none of
// its controls holds the focus, show the messages.
bool TSimoOpts::keyIsForDialogItself() const {
    const QWidget* focus = QApplication::focusWidget();
    // A widget is not its own ancestor, so focus on the dialog itself also counts.
    return focus == nullptr || !isAncestorOf(focus);
}

void TSimoOpts::keyPressEvent(QKeyEvent* event) {
    if (keyIsForDialogItself()) {
        showKeyMessage(QStringLiteral("KEYDOWN"));
        // A key that produces text gives two messages, KEYDOWN first; one without text, such as
        // Shift, gives only KEYDOWN.
        if (!event->text().isEmpty()) showKeyMessage(QStringLiteral("KEYPRESS"));
    }
    // Passed on in either case, so that Escape and Return keep their usual dialog handling.
    QDialog::keyPressEvent(event);
}

void TSimoOpts::keyReleaseEvent(QKeyEvent* event) {
    if (keyIsForDialogItself()) showKeyMessage(QStringLiteral("KEYUP"));
    QDialog::keyReleaseEvent(event);
}

void TSimoOpts::showKeyMessage(const QString& text) {
    if (keyMessageHook_) keyMessageHook_(text);
}

}  // namespace quarnell
