/*
 * Edits the report kinds, track letters and performance line count held in the shared AppState.
 * The constructor builds the kind rows once, while the track rows are rebuilt from TrackCatalogue
 * each time runOptions opens the dialog. runOptions fills the widgets, remembers the line count,
 * waits for the dialog to close and stores the lists only after OK. In both lists the row number
 * alone links a check box to its letter.
 */
#include "ui/qt/OptionsForm.h"

#include "data/ReportIndex.h"
#include "data/TrackCatalogue.h"
#include "ui/qt/Cp437.h"
#include "ui/qt/FittingFont.h"
#include "ui/qt/SpinArrows.h"
#include "ui_OptionsForm.h"

#include <algorithm>
#include <array>

namespace quarnell {

namespace {

struct KindItem {
    const char* text;
    char letter;
};
// The order of the ReportOptions rows, which filling and storing both index by position. Letters
// are stored in this order, so ticking E and then A gives "AE".
constexpr std::array<KindItem, 4> kKindItems = {{{"(A)  Quarnell-A", 'A'},
                                                 {"(X)  Main Track", 'X'},
                                                 {"(E)  Performances", 'E'},
                                                 {"(B)  Quarnell-B", 'B'}}};
constexpr size_t kMaxTrackRows = 26;
constexpr int kTrackRowHeight = 15;
constexpr int kKindRowHeight = 23;
constexpr int kMinPerfLines = 1;
constexpr int kMaxPerfLines = 14;

// The catalogue rows the dialog lists: in order, up to the first empty row,
// at most 26.
size_t trackRowCount() {
    // Thirty filled rows give 26; an empty text at index 5 gives 5, and the rows after it are not
    // offered. The bound is tested first, so a full catalogue is not read past its end.
    size_t count = 0;
    while (count < std::min(kMaxTrackRows, TrackCatalogue.size()) && !TrackCatalogue[count].empty()) ++count;
    return count;
}

QListWidgetItem* addCheckItem(QListWidget* list, const QString& text, int height) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(0, height));
    return item;
}

bool isChecked(const QListWidget* list, int row) {
    return list->item(row)->checkState() == Qt::Checked;
}

}  // namespace

TOptionsForm::TOptionsForm(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), ui_(std::make_unique<Ui::TOptionsForm>()) {
    ui_->setupUi(this);
    setFixedSize(size());
    for (const KindItem& kind : kKindItems)
        addCheckItem(ui_->ReportOptions, QString::fromLatin1(kind.text), kKindRowHeight);
    // Set before valueChanged is connected below: a range that moves the box's value would
    // otherwise run emaxupdownClick and overwrite the setting during construction.
    ui_->emaxupdown->setRange(kMinPerfLines, kMaxPerfLines);
    ui_->emaxupdown->setWrapping(false);
    showArrowsOnly(ui_->emaxupdown);  // emaxpanel shows the number
    // "Lucida Sans" 16 px, or a stand-in face in which the caption fits its
    // place beside the panel.
    ui_->emaxlabel->setFont(fittingFont({SansFace, sansSubstitutes(), 16, false, 9}, {ui_->emaxlabel->text()},
                                        captionRoom(*ui_->emaxlabel), *ui_->emaxlabel));
    connect(ui_->CheckAllTracks, &QPushButton::clicked, this, &TOptionsForm::checkAllTracksClick);
    connect(ui_->ClearAllTracks, &QPushButton::clicked, this, &TOptionsForm::clearAllTracksClick);
    connect(ui_->OptionsOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->emaxupdown, &QSpinBox::valueChanged, this, &TOptionsForm::emaxupdownClick);
}

// Defined here because unique_ptr needs the complete Ui::TOptionsForm to delete it, and the header
// only declares that class.
TOptionsForm::~TOptionsForm() = default;

void TOptionsForm::checkAllTracksClick() {
    for (int row = 0; row < ui_->TrackOptions->count(); ++row)
        ui_->TrackOptions->item(row)->setCheckState(Qt::Checked);
}

void TOptionsForm::clearAllTracksClick() {
    for (int row = 0; row < ui_->TrackOptions->count(); ++row)
        ui_->TrackOptions->item(row)->setCheckState(Qt::Unchecked);
}

// Each arrow click takes effect in the setting at once, OK or not.
void TOptionsForm::emaxupdownClick(int position) {
    state_.settings.maxPerfLines = static_cast<std::uint16_t>(position);
    ui_->emaxpanel->setText(QString::number(position));
}

void TOptionsForm::fillFromSettings() {
    const Settings& settings = state_.settings;
    for (size_t k = 0; k < kKindItems.size(); ++k) {
        const bool chosen = settings.reportKinds.find(kKindItems[k].letter) != std::string::npos;
        ui_->ReportOptions->item(static_cast<int>(k))->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    ui_->TrackOptions->clear();
    for (size_t row = 0; row < trackRowCount(); ++row) {
        const std::string& text = TrackCatalogue[row];
        auto* item = addCheckItem(ui_->TrackOptions, fromCp437(text), kTrackRowHeight);
        // The letter stands between the brackets: a text starting "(K)" is ticked when
        // trackLetters contains K. The length test keeps shorter texts from being indexed past
        // their end.
        const bool chosen = text.size() >= 3 && text[0] == '(' && text[2] == ')' &&
                            settings.trackLetters.find(text[1]) != std::string::npos;
        if (chosen) item->setCheckState(Qt::Checked);
    }
    // A stored number outside 1..14 shows as the nearest end of the range (what
    // the performance reports are cut to); the setting itself changes only by
    // an arrow click or OK.
    const int shown = std::clamp<int>(settings.maxPerfLines, kMinPerfLines, kMaxPerfLines);
    {
        // Unblocked, setValue could run emaxupdownClick and store the clamped number, turning a
        // stored 20 into 14 merely by opening the dialog. The panel is therefore set separately
        // below.
        const QSignalBlocker blocker(ui_->emaxupdown);
        ui_->emaxupdown->setValue(shown);
    }
    ui_->emaxpanel->setText(QString::number(shown));
}

void TOptionsForm::storeSettings() {
    std::string kinds;
    for (size_t k = 0; k < kKindItems.size(); ++k)
        if (isChecked(ui_->ReportOptions, static_cast<int>(k))) kinds += kKindItems[k].letter;
    std::string letters;
    for (int row = 0; row < ui_->TrackOptions->count(); ++row)
        if (isChecked(ui_->TrackOptions, row)) letters += TrackCatalogue[static_cast<size_t>(row)][1];
    state_.settings.reportKinds = kinds;
    state_.settings.trackLetters = letters;
    state_.settings.maxPerfLines = static_cast<std::uint16_t>(ui_->emaxupdown->value());
    // Compared with the count from before the dialog was shown, since the arrows have already
    // changed the setting. Going from 8 to 10 gives true, and back to 8 gives false; a stored 20
    // confirmed untouched becomes 14 and gives true.
    state_.perfLinesChanged = state_.settings.maxPerfLines != oldMaxPerfLines_;
}

bool TOptionsForm::runOptions() {
    fillFromSettings();
    oldMaxPerfLines_ = state_.settings.maxPerfLines;
    ui_->TrackOptions->setFocus();
    if (exec() != QDialog::Accepted) return false;
    storeSettings();
    return true;
}

}  // namespace quarnell
