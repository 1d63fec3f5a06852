/*
 * Setters store into public fields and getters read them back, so a test prepares a run and checks
 * its outcome directly on the view. The viewer calls do more: they read the file's lines from
 * disk, and showInViewer also changes the AppState shared with the code under test. That state is
 * held by reference and must outlive the view.
 */
#pragma once
// A main window for the controller tests: a real QWidget as the parent of the
// dialogs, the list, the print controls and the viewer kept as plain values,
// message boxes recorded instead of shown.
#include "app/AppState.h"
#include "ui/qt/MainView.h"
#include "io/TextFile.h"

#include <QWidget>

#include <string>
#include <vector>

namespace quarnell::test {

class TestView : public MainView {
public:
    explicit TestView(AppState& state) : state_(state) { widget.resize(640, 480); }

    QWidget* window() override { return &widget; }
    std::vector<ListEntry> listEntries() const override { return entries; }
    int selectedIndex() const override { return selection; }
    void setListEntries(const std::vector<ListEntry>& e, int s) override {
        entries = e;
        selection = s;
    }
    void rebuildIndex() override {}
    void focusReportList() override {}
    // A path with no file leaves the viewer and the state as they were. Otherwise one call raises
    // viewerLoads by one; loadViewerDirect called alone does the same but leaves currentViewPath
    // unchanged.
    void showInViewer(const std::string& path) override {
        if (!fileExists(path)) return;
        loadViewerDirect(path);
        state_.currentViewPath = path;
    }
    int loadViewerDirect(const std::string& path) override {
        viewerLines = readAllLines(path);
        viewerFile = path;
        ++viewerLoads;
        return static_cast<int>(viewerLines.size());
    }
    // The history keeps repeated values too, so a test can see a disable followed by an enable,
    // which the final flag alone would hide.
    void setPrintButtonEnabled(bool enabled) override {
        printButtonEnabled = enabled;
        buttonHistory.push_back(enabled);
    }
    void setPrintCounterText(const QString& text) override { printCounter = text; }
    void setSpinFontText(const QString& text) override { spinFont = text; }
    int fontSelectPosition() const override { return fontPosition; }
    void setFontSelectPosition(int position) override { fontPosition = position; }
    std::string raceDateText() const override { return raceDate; }
    void showMessage(const std::string& text) override { messages.push_back(text); }

    QWidget widget;
    std::vector<ListEntry> entries;
    int selection = -1;
    bool printButtonEnabled = true;
    std::vector<bool> buttonHistory;
    QString printCounter = QStringLiteral("    ");
    QString spinFont;
    int fontPosition = 5;
    std::string raceDate = "Wed 28-Nov-1973";
    std::vector<std::string> messages;
    std::vector<std::string> viewerLines;
    std::string viewerFile;
    int viewerLoads = 0;

private:
    AppState& state_;
};

}  // namespace quarnell::test
