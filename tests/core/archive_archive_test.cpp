// The archive: the name rule, writing the checked reports and reading an
// archive back in place of the day's text, and the name prompt.
#include "io/FileError.h"
#include "io/TextFile.h"
#include "tests/support/TempFolder.h"
#include "archive/Archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>

namespace quarnell {
namespace {

namespace fs = std::filesystem;

using quarnell::testing::TempFolder;

// The loop runs the whole table inside one test, so a name that breaks the rule does not hide the
// names after it.
TEST(Archive, NameRule) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The rows stand on both sides of each limit: 12 characters before the dot pass and 13 fail, 3
    // after it pass and 4 fail, and a dot may end a name but not begin it.
    const Case cases[] = {
        {"ABCDEFGHIJKL", true},  // 12 letters
        {"MONDY.TXT", true},     // 5 letters, a dot, 3 letters
        {"ABC.", true},          // a dot at the end
        {"A.B", true},
        {"\x82t\xE9.x", true},  // codes above 127
        {"race-day_1", true},
        {"ABCDEFGHIJKLM", false},  // 13 letters
        {"two words", false},
        {"A.B.C", false},
        {"AB..", false},
        {".ABC", false},
        {"ABC.DEFG", false},
        {"A+B", false},
        {"C:DAY", false},
        {"tab\tname", false},
        {"", false},
        {"..", false},
        {"../TXT", false},
        {"dir/file", false},
        {"back\\slash", false},
        {"\"q\"", false},
        {"a*", false},
        {"a,b", false},
        {"a;b", false},
        {"<a>", false},
        {"a=b", false},
        {"a?", false},
        {"a|b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(validArchiveName(c.name), c.accepted) << c.name;
}

TEST(Archive, WritesCheckedReportsInListOrderAndReadsThemBack) {
    TempFolder base;
    // writeArchive does not make the folder itself; without this line it would throw FileError, as
    // the next test shows.
    fs::create_directory(base.path() + "Archive");
    writeAllBytesSafely(base.path() + "A-1-TAM", "\f@A-1-TAM\r\nline a\r\n");
    writeAllBytesSafely(base.path() + "X-1-TAM", "\f@X-1-TAM\r\nline x\r\n");
    writeAllBytesSafely(base.path() + "E-1-TAM", "\x02@E-1-TAM\nline e");  // no CR, no last LF
    // Of the five entries two reach the archive. The empty name is passed over though checked,
    // X-1-TAM has a file but no check mark, and B-1-GONE is checked but has no file, which is no
    // error.
    const std::vector<ListEntry> entries = {
        {"E-1-TAM", true}, {"", true}, {"X-1-TAM", false}, {"A-1-TAM", true}, {"B-1-GONE", true}};
    const std::string archive = base.path() + "Archive/MONDAY";
    writeArchive(archive, base.path(), entries);
    // The order is that of the list, so E comes before A. The bare LF inside E-1-TAM becomes CR
    // LF, and its last line gains the line end it lacked; otherwise the next report would begin on
    // that line.
    const std::string expected = "\x02@E-1-TAM\r\nline e\r\n\f@A-1-TAM\r\nline a\r\n";
    EXPECT_EQ(readAllBytes(archive), expected);

    writeAllBytesSafely(base.path() + "Quarnell.TXT", "old day\r\n");
    // The old text must be replaced whole: "old day" may not survive before or after the archive's
    // bytes.
    readArchive(archive, base.path() + "Quarnell.TXT");
    EXPECT_EQ(readAllBytes(base.path() + "Quarnell.TXT"), expected);
    EXPECT_FALSE(fileExists(base.path() + "Quarnell.TXT.part"));

    // With nothing checked the archive is still rewritten and ends up empty; it does not keep the
    // reports of the first write.
    writeArchive(archive, base.path(), {{"A-1-TAM", false}});
    EXPECT_EQ(readAllBytes(archive), "");
}

TEST(Archive, MissingFolderOrArchiveIsAFileErrorThatKeepsWhatWasThere) {
    TempFolder base;
    writeAllBytesSafely(base.path() + "A-1-TAM", "a\r\n");
    EXPECT_THROW(writeArchive(base.path() + "Archive/DAY", base.path(), {{"A-1-TAM", true}}), FileError);
    writeAllBytesSafely(base.path() + "Quarnell.TXT", "day\r\n");
    EXPECT_THROW(readArchive(base.path() + "Archive/DAY", base.path() + "Quarnell.TXT"), FileError);
    // A read that emptied the day text before it had found the archive would fail here.
    EXPECT_EQ(readAllBytes(base.path() + "Quarnell.TXT"), "day\r\n");
}

// Plays the user's part: each askText takes the next queued answer and checks that caption and
// prompt arrive unchanged. A test must queue at least as many answers as there will be prompts,
// because front() on an empty deque is undefined.
class ScriptedPrompter : public Prompter {
public:
    std::deque<std::optional<std::string>> answers;
    int asked = 0;
    std::optional<std::string> askText(const std::string& caption, const std::string& prompt) override {
        EXPECT_EQ(caption, "Save File");
        EXPECT_EQ(prompt, "Save Quarnell.TXT as: ");
        ++asked;
        // The answer is copied first, since pop_front destroys the element that front() refers to.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool confirm(const std::string&, const std::string&) override {
        // This records a failure without stopping the test, so a value still has to be returned.
        ADD_FAILURE() << "no question expected";
        return false;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// A refused name is told why, then asked again.
TEST(Archive, AskArchiveNameAsksAgainOnARefusedName) {
    ScriptedPrompter prompter;
    prompter.answers = {"two words", "A.B.C", "MONDAY.TEXT", "MONDAY.TXT"};
    EXPECT_EQ(askArchiveName(prompter, "Save File", "Save Quarnell.TXT as: "), "MONDAY.TXT");
    EXPECT_EQ(prompter.asked, 4);
    EXPECT_EQ(prompter.messages,
              (std::vector<std::string>{
                  "\"two words\" holds a blank or a control character: an archive name holds neither.",
                  "\"A.B.C\" holds more than one \".\": an archive name holds one at most.",
                  "\"MONDAY.TEXT\" has more than 3 characters after its \".\"."}));

    // An empty answer ends the asking with no name, just as an absent one does below.
    prompter.answers = {"bad name", ""};
    EXPECT_EQ(askArchiveName(prompter, "Save File", "Save Quarnell.TXT as: "), std::nullopt);
    prompter.answers = {std::nullopt};
    EXPECT_EQ(askArchiveName(prompter, "Save File", "Save Quarnell.TXT as: "), std::nullopt);
    // The counter runs on through all three calls: 4 + 2 + 1 = 7.
    EXPECT_EQ(prompter.asked, 7);
}

}  // namespace
}  // namespace quarnell
