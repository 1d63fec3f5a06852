#pragma once
// The archive: chosen reports kept in one text file under "Archive/".
#include "data/ListEntry.h"
#include "state/Prompter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell {

// The archive name rule: at most 12 characters, no character of code 32 or
// below, none of  " * + , / : ; < = > ? \ |  and at most one ".", not first,
// with at most 3 characters after it. Codes above 127 are accepted.
bool validArchiveName(std::string_view name);
// Why the rule refuses name, as a sentence naming it; "" when it is accepted.
std::string archiveNameProblem(std::string_view name);

// The names of the archives saved in folder (regular files whose names the
// rule accepts), the newest first; none when the folder is missing.
std::vector<std::string> listArchives(const std::string& folder);

// Writes the archive at path (beside it, then renamed over it): every checked
// entry whose report file baseFolder + text exists, in list order, line by line,
// CR LF after every line. No checked report gives an empty file. Throws FileError.
void writeArchive(const std::string& path, const std::string& baseFolder,
                  const std::vector<ListEntry>& entries);

// Replaces txtPath ("Quarnell.TXT") by a line-by-line copy of the archive,
// written beside it and renamed over it. Throws FileError.
void readArchive(const std::string& archivePath, const std::string& txtPath);

// Asks until the answer is empty/cancelled (nullopt) or a name the rule and
// `refuse` accept (returned). A refused name is told why (refuse gives the
// sentence, or "" to accept), and the box opens again holding it. choices:
// the saved archives the box offers.
std::optional<std::string> askArchiveName(
    Prompter& prompter, const std::string& caption, const std::string& prompt,
    const std::vector<std::string>& choices = {},
    const std::function<std::string(const std::string& name)>& refuse = {});

}  // namespace quarnell
