// The archive: the typed name, the save and the load. Input: the names the
// user types, one a line, up to the first NUL byte, then the bytes of an
// archive file.
//
// Checked: an accepted name holds no "/" (nor "\\", NUL, a control character
// or a space), is no "." or "..", and the archive saved under it is a file
// directly in "Archive/"; the asking goes on until an accepted name or an
// empty answer; loading an archive writes its lines unchanged into the day
// text; saving the checked reports and loading the archive gives them back.
#include "data/ListEntry.h"
#include "fuzz/FuzzSupport.h"
#include "archive/Archive.h"
#include "state/Prompter.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

using namespace quarnell;
using namespace quarnell::fuzz;

namespace {

// Answers from a list; cancels once the list is used up.
class ScriptedPrompter : public Prompter {
public:
    explicit ScriptedPrompter(std::deque<std::string> answers) : answers_(std::move(answers)) {}
    std::optional<std::string> askText(const std::string&, const std::string&) override {
        ++asked;
        if (answers_.empty()) return std::nullopt;
        std::string answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }
    void showMessage(const std::string&) override {}
    bool confirm(const std::string&, const std::string&) override { return false; }
    int asked = 0;

private:
    std::deque<std::string> answers_;
};

std::string linesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    std::deque<std::string> typed;
    const std::string_view namePart = input.until('\0');
    for (std::size_t start = 0; start <= namePart.size();) {
        const std::size_t end = std::min(namePart.find('\n', start), namePart.size());
        typed.emplace_back(namePart.substr(start, end - start));
        start = end + 1;
    }
    const std::string archiveBytes(input.rest());

    // The name: the first answer that is empty or accepted ends the asking.
    std::size_t firstEnd = 0;
    while (firstEnd < typed.size() && !typed[firstEnd].empty() && !validArchiveName(typed[firstEnd]))
        ++firstEnd;
    ScriptedPrompter prompter(typed);
    const std::optional<std::string> name = askArchiveName(prompter, "Archive", "Name of the archive");
    check(prompter.asked == static_cast<int>(std::min(firstEnd + 1, typed.size() + 1)),
          "asked again after every refused name, and no more");
    check(name.has_value() == (firstEnd < typed.size() && !typed[firstEnd].empty()),
          "an accepted name is returned, an empty answer or Cancel gives none");

    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    const std::string archiveFolder = folder.makeFolder("Archive");
    folder.write("Quarnell.TXT", "old text\r\n");
    folder.write("A01Tam", archiveBytes);
    folder.write("B01Tam05", "one line\r\n");

    if (name) {
        for (char c : *name)
            check(c != '/' && c != '\\' && static_cast<unsigned char>(c) > 32,
                  "an accepted name is a plain name");
        check(*name != "." && *name != "..", "an accepted name is no folder");
        // Save the checked reports (an unchecked one and a missing one do not count).
        const std::vector<ListEntry> entries = {
            {"A01Tam", true}, {"X01Tam", true}, {"B01Tam05", false}, {"", true}, {"B01Tam05", true}};
        writeArchive(archiveFolder + *name, folder.path(), entries);
        check(std::filesystem::is_regular_file(archiveFolder + *name) &&
                  std::filesystem::path(archiveFolder + *name).parent_path() ==
                      std::filesystem::path(archiveFolder).parent_path(),
              "the archive is a file directly in the archive folder");
        check(folder.read("Archive/" + *name) == linesText(textLines(archiveBytes)) + "one line\r\n",
              "the archive holds the checked reports, line by line");
        readArchive(archiveFolder + *name, folder / "Quarnell.TXT");
        check(folder.read("Quarnell.TXT") == folder.read("Archive/" + *name),
              "loading gives the reports back");
    }

    // Loading any archive file.
    folder.write("Archive/any", archiveBytes);
    readArchive(archiveFolder + "any", folder / "Quarnell.TXT");
    check(folder.read("Quarnell.TXT") == linesText(textLines(archiveBytes)),
          "loading writes the archive's lines unchanged");
    return 0;
}
