#pragma once
// Test stand-ins for the dialogs' window tests (beside the fake main view of
// tests/support): a scripted text input box, a small printer list, a day of
// reports on disk, a helper that acts on the next modal dialog, and the
// browsing commands over real dialogs.
#include "state/AppState.h"
#include "ui/qt/MainView.h"
#include "data/ReportIndex.h"
#include "state/DayLoad.h"
#include "data/Split.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"
#include "tests/support/FakeMainView.h"
#include "tests/support/TempFolder.h"
#include "state/Prompter.h"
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

class ScriptedPrompter : public Prompter {
public:
    struct Question {
        std::string caption, prompt;
        std::string text;                  // the name box's text when it opened
        std::vector<std::string> choices;  // the names it offered
    };
    std::optional<std::string> askText(const std::string& caption, const std::string& prompt) override {
        questions.push_back({caption, prompt, {}, {}});
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> askName(const NameQuestion& question) override {
        const auto answer = askText(question.caption, question.prompt);
        questions.back().text = question.text;
        questions.back().choices = question.choices;
        return answer;
    }
    bool confirm(const std::string& caption, const std::string& question) override {
        questions.push_back({caption, question, {}, {}});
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
    loadDayReports(state, ScheduleLoad::Always);
    view.rebuildIndex();
}

// The browsing commands over the real options and edit dialogs, a fake main
// view and a scripted input box, in a base folder of its own. No day is set
// up: the test calls setUpDay with the settings it wants.
struct BrowseFixture {
    TempFolder base{"dialogs"};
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
