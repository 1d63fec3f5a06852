#pragma once
// The "Options" dialog: which track groups and report kinds the report list
// offers, and how many performance lines the performance reports keep. Created
// once at start with the main window as parent and reused for every opening.
#include "state/AppState.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TOptionsForm;
}

namespace quarnell {

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(AppState& state, QWidget* parent = nullptr);
    ~TOptionsForm() override;

    // Fills the lists from state.settings, shows the dialog modally and, on OK,
    // stores ReportKinds, TrackLetters, MaxPerfLines and perfLinesChanged in the
    // state and returns true (the caller rebuilds the report list). Any other
    // close returns false; a number chosen with the arrows stays in
    // state.settings.maxPerfLines either way.
    bool runOptions();

private slots:
    void checkAllTracksClick();
    void clearAllTracksClick();
    void emaxupdownClick(int position);

private:
    void fillFromSettings();
    void storeSettings();

    AppState& state_;
    std::unique_ptr<Ui::TOptionsForm> ui_;
    std::uint16_t oldMaxPerfLines_ = 0;
};

}  // namespace quarnell
