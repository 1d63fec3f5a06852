#pragma once
// Test stand-ins for the dialogs' window tests: a main view that keeps the report
// list and viewer in memory (the index is built with the real data functions),
// a scripted text input box, a small printer list, a day of reports on disk,
// a helper that acts on the next modal dialog, and the browsing commands over
// real dialogs.
#include "app/AppState.h"
#include "app/qt/MainView.h"
#include "data/ReportIndex.h"
#include "app/DayLoad.h"
#include "data/Split.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"
#include "ui/Prompter.h"
#include "ui/qt/BrowseController.h"
#include "ui/qt/EditForm.h"
#include "ui/qt/OptionsForm.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quarnell::testing {

class FakeMainView : public MainView {
public:
    explicit FakeMainView(AppState& state) : state_(state) {}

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
        state_.currentViewPath = path;
        viewer = readAllBytes(path);
    }
    int loadViewerDirect(const std::string& path) override {
        viewer = readAllBytes(path);
        return static_cast<int>(readAllLines(path).size());
    }
    void setPrintButtonEnabled(bool) override {}
    void setPrintCounterText(const QString&) override {}
    void setSpinFontText(const QString&) override {}
    int fontSelectPosition() const override { return 0; }
    void setFontSelectPosition(int) override {}
    std::string raceDateText() const override { return state_.raceDate; }
    void showMessage(const std::string& text) override { messages.push_back(text); }

    int indexOf(const std::string& text) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text == text) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> reportTexts() const {
        std::vector<std::string> texts;
        for (const auto& e : entries)
            if (!e.text.empty()) texts.push_back(e.text);
        return texts;
    }

    QWidget widget;
    std::vector<ListEntry> entries;
    int selection = -1;
    std::string viewer;
    std::vector<std::string> messages;
    int rebuilds = 0;
    int focusCalls = 0;

private:
    AppState& state_;
};

class ScriptedPrompter : public Prompter {
public:
    struct Question {
        std::string caption, prompt;
    };
    std::optional<std::string> askText(const std::string& caption, const std::string& prompt) override {
        questions.push_back({caption, prompt});
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool confirm(const std::string& caption, const std::string& question) override {
        questions.push_back({caption, question});
        if (confirmations.empty()) return false;
        const bool ok = confirmations.front();
        confirmations.pop_front();
        return ok;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }

    std::deque<std::optional<std::string>> answers;
    std::deque<bool> confirmations;  // answers to confirm(); none left is Cancel
    std::vector<Question> questions;
    std::vector<std::string> messages;
};

// A base folder of its own under the temporary folder, removed at the end.
class TempBase {
public:
    TempBase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dialogs_XXXXXX").string();
        path_ = std::string(::mkdtemp(pattern.data())) + "/";
    }
    ~TempBase() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs `action` on the modal dialog as soon as one is open (while the code
// under test sits in exec()).
inline void whenModal(std::function<void(QWidget*)> action, int triesLeft = 200) {
    QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QPointer<QWidget> open(modal);
            action(modal);
            // A failed check inside the action returns early: close the dialog
            // so that the test ends instead of waiting.
            if (open && open->isVisible()) open->close();
        } else if (triesLeft > 0) {
            whenModal(std::move(action), triesLeft - 1);
        } else {
            QFAIL("no modal dialog opened");
        }
    });
}

// One horse block of an E report with `count` performance lines, a gap line
// after each.
inline std::vector<std::string> horseBlock(const std::string& name, int count) {
    std::vector<std::string> lines;
    lines.push_back(name + " \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
    for (int i = 1; i <= count; ++i) {
        std::string perf(70, ' ');
        perf.replace(0, 6, "perf " + std::to_string(i));
        perf[41] = '\xB3';
        perf[63] = '\xB3';
        lines.push_back(perf);
        lines.push_back("   gap");
    }
    lines.push_back(
        " \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
        "\xC4\xC4\xC4\xD9");
    return lines;
}

// Writes Quarnell.TXT (one report per tag, marker line first) and the schedule
// list into base; E reports get two horses of five performance lines.
inline void writeDay(const std::string& base, const std::vector<std::string>& tags) {
    LineWriter day(base + DayTextFile);
    for (const auto& tag : tags) {
        day.writeLine("\f@" + tag + " report");
        if (tag[0] == 'E') {
            for (const char* horse : {"Alpha", "Bravo"})
                for (const auto& line : horseBlock(horse, 5)) day.writeLine(line);
        } else {
            day.writeLine("Report " + tag + " line 1");
            day.writeLine("Report " + tag + " line 2");
        }
    }
    day.close();
    LineWriter schedule(base + ScheduleFile);
    schedule.writeLine("1 12:30 Tam 1");
    schedule.close();
}

inline void setUpDay(AppState& state, FakeMainView& view, const std::string& base,
                     const std::vector<std::string>& tags) {
    state.baseFolder = base;
    writeDay(base, tags);
    loadDayReports(state, ScheduleLoad::Always, [&view] { view.rebuildIndex(); });
}

// The browsing commands over the real options and edit dialogs, a fake main
// view and a scripted input box, in a base folder of its own. No day is set
// up: the test calls setUpDay with the settings it wants.
struct BrowseFixture {
    TempBase base;
    AppState state;
    FakeMainView view{state};
    TOptionsForm options{state, &view.widget};
    TEditForm editor{&view.widget};
    ScriptedPrompter prompter;
    BrowseController controller{state, view, options, editor, prompter};
};

inline int countPerfLines(const std::string& path) {
    int count = 0;
    for (const auto& line : readAllLines(path))
        if (line.size() > 63 && line[41] == '\xB3' && line[63] == '\xB3') ++count;
    return count;
}

}  // namespace quarnell::testing
