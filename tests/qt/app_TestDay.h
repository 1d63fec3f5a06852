#pragma once
// A small hand-made racing day for the window tests: its text, its day file,
// and a main window started on a temporary profile with messages collected.
#include "state/AppState.h"
#include "app/qt/MainForm.h"
#include "data/Decoder.h"
#include "tests/support/TempProfile.h"

#include <QStringList>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quarnell::testing {

inline constexpr std::uint16_t kTestRaceDay = 19000;

struct TestReport {
    std::string tag;
    std::string body;
};

// Two E reports and an A/X pair at Tam, an A/X pair at Del, a B report.
inline std::vector<TestReport> testReports() {
    return {
        {"E01Tam01", "Tam race 1 performance blocks\r\nsecond line of E01Tam01\r\n"},
        {"E01Tam02", "Tam race 2 performance blocks\r\n"},
        {"A01Tam", "Tam A report \xC9\xCD\xCD\xBB box\r\n"},
        {"X01Tam", "Tam X report\r\n"},
        {"A02Del", "Del A report\r\n"},
        {"X02Del", "Del X report\r\n"},
        {"B01Tam01", "Tam B report\r\n"},
    };
}

inline std::string testDayText() {
    std::string text = "Heading of the day, dropped by the split\r\n";
    for (const TestReport& r : testReports()) text += "\f@" + r.tag + "\r\n" + r.body;
    return text;
}

// Header block (N and the race day, 16-bit little-endian), then the text with
// one Ctrl-Z, padded with spaces to whole 4096-byte blocks, every byte encoded.
inline std::string encodeTestDay(const std::string& text, std::uint16_t raceDay) {
    std::string body = text + '\x1A';
    body.resize((body.size() + 4095) / 4096 * 4096, ' ');
    const std::size_t blocks = body.size() / 4096;
    std::string file(4096, '\0');
    file[0] = static_cast<char>(blocks & 0xFF);
    file[1] = static_cast<char>(blocks >> 8);
    file[2] = static_cast<char>(raceDay & 0xFF);
    file[3] = static_cast<char>(raceDay >> 8);
    for (char& c : body) c = static_cast<char>(transformByte(static_cast<std::uint8_t>(c)));
    return file + body;
}

inline void writeTestDayFile(const TempProfile& profile, const std::string& name = "Data/Quarnell.DAT") {
    profile.write(name, encodeTestDay(testDayText(), kTestRaceDay));
}

// A started main window on the profile; messages go to `messages`.
struct StartedWindow {
    AppState state;
    QStringList messages;
    std::unique_ptr<TMainForm> form;

    StartedWindow() {
        state.env = Environment::capture();
        TMainForm::setMessageHook([this](QWidget*, const QString& text) { messages << text; });
        form = std::make_unique<TMainForm>(state);
    }
    ~StartedWindow() {
        form.reset();
        TMainForm::setMessageHook([](QWidget*, const QString&) {});
    }
};

}  // namespace quarnell::testing
