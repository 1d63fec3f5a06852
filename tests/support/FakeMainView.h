#pragma once
// A main window for the window and controller tests: a real QWidget as the
// parent of the dialogs; the report list, the print controls and the viewer
// kept as plain values; message boxes recorded instead of shown. The index is
// built with the real data functions. Header only: the Qt tests alone use it.
#include "state/AppState.h"
#include "data/ReportIndex.h"
#include "io/TextFile.h"
#include "ui/qt/MainView.h"

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace quarnell::testing {

class FakeMainView : public MainView {
public:
    explicit FakeMainView(AppState& state) : state_(state) { widget.resize(640, 480); }

    QWidget* window() override { return &widget; }
    std::vector<ListEntry> listEntries() const override { return entries; }
    int selectedIndex() const override { return selection; }
    void setListEntries(const std::vector<ListEntry>& list, int selected) override {
        entries = list;
        selection = selected;
    }
    void rebuildIndex() override {
        entries.clear();
        selection = -1;
        entries = entriesFrom(
            buildIndex(state_.baseFolder, state_.reportNames, state_.settings, state_.perfLinesChanged));
        applyDefaultChecks(entries);
        selection = firstNonEmpty(entries);
        ++rebuilds;
    }
    void focusReportList() override { ++focusCalls; }
    void showInViewer(const std::string& path) override {
        if (!fileExists(path)) return;
        loadViewerDirect(path);
        state_.currentViewPath = path;
    }
    int loadViewerDirect(const std::string& path) override {
        viewer = readAllBytes(path);
        viewerLines = readAllLines(path);
        viewerFile = path;
        ++viewerLoads;
        return static_cast<int>(viewerLines.size());
    }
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
    // Long work's steps are recorded (an empty text: the work ended).
    ProgressHook workProgress() const override {
        return [this](const WorkStep& step) { steps.push_back(step); };
    }

    // Position of the first entry with this text; -1 when none.
    int indexOf(const std::string& text) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text == text) return static_cast<int>(i);
        return -1;
    }
    // The non-empty entry texts in list order.
    std::vector<std::string> reportTexts() const {
        std::vector<std::string> texts;
        for (const auto& e : entries)
            if (!e.text.empty()) texts.push_back(e.text);
        return texts;
    }

    QWidget widget;
    std::vector<ListEntry> entries;
    int selection = -1;
    int rebuilds = 0;
    int focusCalls = 0;
    bool printButtonEnabled = true;
    std::vector<bool> buttonHistory;
    QString printCounter = QStringLiteral("    ");
    QString spinFont;
    int fontPosition = 5;
    std::string raceDate = "Wed 28-Nov-1973";
    std::vector<std::string> messages;
    mutable std::vector<WorkStep> steps;
    std::string viewer;                    // the bytes last loaded
    std::vector<std::string> viewerLines;  // the same as lines
    std::string viewerFile;
    int viewerLoads = 0;

private:
    AppState& state_;
};

}  // namespace quarnell::testing
