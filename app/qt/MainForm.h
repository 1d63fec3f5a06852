#pragma once
// The main window: the report list and viewer with the command buttons and
// the menu bar. Its creation runs the start-up chain (dirtyUp); its close runs
// the shut-down (cleanUp). The commands of the print, schedule, options,
// scratch and archive areas are not run here: the window emits a signal for
// each and the program entry connects them to their controllers.
#include "app/StartSteps.h"
#include "state/AppState.h"
#include "ui/qt/MainView.h"
#include "ui/qt/WorkProgress.h"
#include "preview/PreviewSource.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class MainForm;
}

namespace quarnell {

class ReportListBox;
class MainMemo;

class TMainForm : public QMainWindow, public MainView {
    Q_OBJECT
public:
    // Shows a message over the window. The default is a modal QMessageBox;
    // tests replace it so that nothing waits on a person.
    using MessageHook = std::function<void(QWidget* parent, const QString& text)>;
    static void setMessageHook(MessageHook hook);
    // Where a long start or close says what it is doing (none by default; the
    // program entry points it at the splash, then at a progress dialog).
    static void setProgressHook(ProgressHook hook);

    // The font questions the window's building asks first, asked ahead: the
    // first reads Qt's font database (some milliseconds, which the first
    // control with a text would otherwise wait for), the others which of the
    // form's faces are installed. Safe on any thread, beside the building.
    static void askFontsAhead();

    // Builds the window and runs dirtyUp(). state outlives the window.
    explicit TMainForm(AppState& state, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The number of start-up steps that completed (14 when the whole chain ran).
    int completedSteps() const { return completedSteps_; }

    // Follows the file error of a close whose settings could not be written.
    static constexpr const char* SettingsNotSavedNote =
        "The settings were not saved. Close the window again to close it without saving them.";

    // MainView
    QWidget* window() override { return this; }
    std::vector<ListEntry> listEntries() const override;
    int selectedIndex() const override;
    void setListEntries(const std::vector<ListEntry>& entries, int selection) override;
    void rebuildIndex() override;
    void focusReportList() override;
    void showInViewer(const std::string& path) override;
    int loadViewerDirect(const std::string& path) override;
    void setPrintButtonEnabled(bool enabled) override;
    void setPrintCounterText(const QString& text) override;
    void setSpinFontText(const QString& text) override;
    int fontSelectPosition() const override;
    void setFontSelectPosition(int position) override;
    std::string raceDateText() const override;
    void showMessage(const std::string& text) override;
    ProgressHook workProgress() const override { return progressHook(); }

    ReportListBox* reportList() const;
    MainMemo* viewer() const;

signals:
    // The commands the controllers run (each is the named handler's event).
    void printButtonClicked();                            // "&PRINT"
    void fontSelectClicked(int newPosition);              // FontSelect stepped
    void spinFontClicked();                               // SpinFont click or double click
    void printCurrentViewClicked();                       // "PRINT Current View  Only" (Quickie)
    void printSimoClicked();                              // "Print Simo Schedule"
    void scheduleOptionsClicked();                        // "line spacing options"
    void archiveSaveClicked();                            // "&Archive" "&Save", SaveButton
    void archiveLoadClicked();                            // "&Archive" "&Load", LoadButton
    void scratchClicked();                                // "&ScratchX"
    void optionsMenuClicked();                            // "&Options"
    void previewClicked(quarnell::PreviewSource source);  // "Pre&view", one of its three items

public slots:
    void reportBoxClick();
    void checkAllClick();
    void clearAllClick();
    void backspaceStep();
    void wtfClick();   // "?" opened: Help/@-Report.HLP when present
    void wtfClickA();  // Help/A-Report.HLP
    void wtfClickE();  // Help/E-Report.HLP
    void listBox1MouseDown();
    void listBox1MouseUp();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    // Runs show once the controls are built (at once when they are).
    void whenBuilt(std::function<void()> show);
    void setUpWindow();
    void applyWindowLook();
    void applyFonts();
    void connectControls();
    void loadControlFonts() const;
    class WindowStart;
    void dirtyUp();
    void runOwnStartSteps(std::optional<StartStep> after);
    void showStartStep(StartStep step);
    // The window's own steps of the start; each throws FileError.
    void stepCaption();
    void stepFolders();
    void stepLauncher();
    void stepArchiveButtons();
    void stepReportList();
    void stepFirstReport();
    void writeLauncher(const std::string& target);
    bool cleanUp();
    void showInViewerReporting(const std::string& path);
    void showReportAt(int row);
    static ProgressHook& progressHook();
    void showInstallationId(const std::string& id);

    AppState& state_;
    std::unique_ptr<Ui::MainForm> ui_;
    int completedSteps_ = 0;
    bool built_ = false;                          // buildWindow has run
    bool shownOnce_ = false;                      // showEvent has run
    std::vector<std::function<void()>> unshown_;  // what whenBuilt holds until then
    StartedDay started_;                          // what the start has brought
    bool settingsCloseWarned_ = false;            // a close already stopped at the settings
    bool closing_ = false;                        // cleanUp runs
};

}  // namespace quarnell
