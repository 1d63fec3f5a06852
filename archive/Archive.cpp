/*
 * Keeps chosen reports together in one text file and brings such a file back as the day's text. A
 * single name rule, archiveNameProblem, serves both the question to the user and the listing of
 * the folder, so a file whose name could not be typed is not offered either. Writing and reading
 * both copy line by line into a SafeFileWriter, and the target is replaced only by the commit at
 * the end.
 */
#include "archive/Archive.h"

#include "io/LineCopy.h"
#include "io/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quarnell {

namespace {
constexpr size_t kMaxNameLength = 12;
constexpr size_t kMaxExtensionLength = 3;
constexpr std::string_view kRefusedCharacters = "\"*+,/:;<=>?\\|";
}  // namespace

std::string archiveNameProblem(std::string_view name) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    // An empty name would name the archive folder itself.
    if (name.empty()) return "An archive needs a name.";
    // The limit counts the dot and the extension too: "ABCDEFGH.TXT" is 8 + 1 + 3 = 12 and just
    // fits.
    if (name.size() > kMaxNameLength)
        return quoted + " is too long: an archive name has at most 12 characters.";
    for (const char ch : name) {
        // Without the cast, codes above 127 would be negative where char is signed and would be
        // refused as control characters.
        if (static_cast<unsigned char>(ch) <= 32)
            return quoted + " holds a blank or a control character: an archive name holds neither.";
        if (kRefusedCharacters.find(ch) != std::string_view::npos)
            return quoted + " holds \"" + std::string(1, ch) +
                   "\": an archive name holds none of  \" * + , / : ; < = > ? \\ |";
    }
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    if (dot == 0) return quoted + " begins with \".\": an archive name may not.";
    if (name.find('.', dot + 1) != std::string_view::npos)
        return quoted + " holds more than one \".\": an archive name holds one at most.";
    // For "A.TXT" this is 5 - 1 - 1 = 3, which is accepted; a name that ends in its dot gives 0
    // and passes as well.
    if (name.size() - dot - 1 > kMaxExtensionLength)
        return quoted + " has more than 3 characters after its \".\".";
    return {};
}

bool validArchiveName(std::string_view name) {
    return archiveNameProblem(name).empty();
}

std::vector<std::string> listArchives(const std::string& folder) {
    namespace fs = std::filesystem;
    struct Saved {
        fs::file_time_type time;
        std::string name;
    };
    std::vector<Saved> saved;
    std::error_code error;
    // A folder that cannot be opened sets error and gives an empty list; an error on the way ends
    // the loop and keeps the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from error, so that one unreadable entry is skipped without ending the
        // listing.
        std::error_code entryError;
        const std::string name = it->path().filename().string();
        if (!validArchiveName(name) || !it->is_regular_file(entryError)) continue;
        const fs::file_time_type time = it->last_write_time(entryError);
        if (!entryError) saved.push_back({time, name});
    }
    std::sort(saved.begin(), saved.end(), [](const Saved& a, const Saved& b) {
        // Equal times fall back to the name, since the directory's own order is unspecified.
        return a.time != b.time ? a.time > b.time : a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(saved.size());
    for (Saved& s : saved) names.push_back(std::move(s.name));
    return names;
}

void writeArchive(const std::string& path, const std::string& baseFolder,
                  const std::vector<ListEntry>& entries) {
    SafeFileWriter out(path);
    for (const ListEntry& entry : entries) {
        if (!entry.checked || entry.text.empty()) continue;
        // The two are simply joined, so baseFolder has to bring its closing slash. A report that
        // no longer exists is passed over without a message.
        const std::string report = baseFolder + entry.text;
        if (fileExists(report)) copyLines(report, out);
    }
    out.commit();
}

void readArchive(const std::string& archivePath, const std::string& txtPath) {
    SafeFileWriter out(txtPath);
    copyLines(archivePath, out);
    out.commit();
}

std::optional<std::string> askArchiveName(Prompter& prompter, const std::string& caption,
                                          const std::string& prompt, const std::vector<std::string>& choices,
                                          const std::function<std::string(const std::string& name)>& refuse) {
    Prompter::NameQuestion question{caption, prompt, {}, choices};
    for (;;) {
        std::optional<std::string> answer = prompter.askName(question);
        if (!answer || answer->empty()) return std::nullopt;
        std::string problem = archiveNameProblem(*answer);
        // refuse sees only names that already passed the rule, so it need not check for empty or
        // malformed ones.
        if (problem.empty() && refuse) problem = refuse(*answer);
        if (problem.empty()) return answer;
        prompter.showMessage(problem);
        // question lives outside the loop, so caption, prompt and choices stay the same and only
        // the text changes for the next round.
        question.text = *answer;
    }
}

}  // namespace quarnell
