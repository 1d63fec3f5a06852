/*
 * Makes randomly named files that are locked from the start, and clears away what earlier runs
 * left. createDraft finds a free name and hands back the open file with its lock;
 * DraftFile::create turns the file into a sink and keeps the lock beside it, so the sink can be
 * taken and closed while the lock stays. removeStaleDrafts recognises names by the same length and
 * letters that createDraft draws, so the two must change together.
 */
#include "io/DraftFile.h"

#include "io/FileError.h"

#include <random>
#include <string_view>

namespace quarnell {

namespace {

constexpr std::size_t kRandomLength = 6;
// Six places of 62 letters give about 57 billion names, so a hundred taken in a row is hardly
// chance, and the search gives up.
constexpr int kNameAttempts = 100;
constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string randomLetters() {
    // Seeded once and kept between calls, so each retry draws new letters.
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kNameLetters.size() - 1);
    std::string letters(kRandomLength, ' ');
    for (char& c : letters) c = kNameLetters[pick(engine)];
    return letters;
}

bool isDraftName(const std::string& name, const std::string& prefix, const std::string& suffix) {
    // The exact length keeps prefix and suffix from overlapping and leaves six characters for the
    // middle: "quarnell-" and ".pdf" ask for 9 + 6 + 4 = 19.
    if (name.size() != prefix.size() + kRandomLength + suffix.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    const std::string_view middle = std::string_view(name).substr(prefix.size(), kRandomLength);
    return middle.find_first_not_of(kNameLetters) == std::string_view::npos;
}

std::string failureText(const std::string& path, const platform::Status& status) {
    return "Cannot delete file \"" + path + "\": " + status.reason();
}

}  // namespace

DraftFile::DraftFile(std::string path, platform::ProcessLock hold, std::unique_ptr<ByteSink> sink)
    : path_(std::move(path)), hold_(std::move(hold)), sink_(std::move(sink)) {}

DraftFile::~DraftFile() = default;

std::string createDraft(const std::string& folder, const std::string& prefix, const std::string& suffix,
                        platform::File& file, platform::ProcessLock& hold) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path = folder + prefix + randomLetters() + suffix;
        ioStep(IoStep::Create, path);
        const platform::Status status = platform::createHeldFile(path, file, hold);
        // Only a taken name is worth another try; other failures end the search at once with their
        // own reason.
        if (status.failure() == platform::Failure::Exists) continue;
        if (!status.ok()) throwFileError("Cannot create", path, status.reason());
        return path;
    }
    throwFileError("Cannot create", folder + prefix + "*" + suffix, "every name tried was taken");
}

std::unique_ptr<DraftFile> DraftFile::create(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix) {
    platform::File file;
    platform::ProcessLock hold;
    std::string path = createDraft(folder, prefix, suffix, file, hold);
    // Must come before the return below, which moves path away.
    std::unique_ptr<ByteSink> sink = fileSink(std::move(file), path);
    return std::unique_ptr<DraftFile>(new DraftFile(std::move(path), std::move(hold), std::move(sink)));
}

std::unique_ptr<ByteSink> DraftFile::takeSink() {
    // Leaves sink_ empty, so a second call returns null.
    return std::move(sink_);
}

std::string draftFolder() {
    return platform::temporaryFolder();
}

std::vector<std::string> removeStaleDrafts(const std::string& folder, const std::string& prefix,
                                           const std::string& suffix, long minAgeSeconds) {
    std::vector<std::string> failures;
    for (const std::string& name : platform::listFolder(folder)) {
        if (!isDraftName(name, prefix, suffix)) continue;
        const platform::Status status = platform::removeAbandoned(folder + name, minAgeSeconds);
        // A failure is noted and the loop goes on, so one stuck draft does not keep the others.
        if (!status.ok()) failures.push_back(failureText(folder + name, status));
    }
    return failures;
}

std::string removeLeftoverFile(const std::string& path) {
    if (platform::entryKind(path, platform::Links::DoNotFollow) != platform::EntryKind::File) return {};
    try {
        ioStep(IoStep::Remove, path);
    } catch (const FileError& e) {
        // Failures are reported by the return value here, so the hook's exception becomes text.
        return e.what();
    }
    // The name itself goes: a link swapped in meanwhile goes, its target stays.
    const platform::Status status = platform::remove(path);
    // NotFound counts as done: the file may have gone since the check above.
    return status.ok() || status.failure() == platform::Failure::NotFound ? std::string()
                                                                          : failureText(path, status);
}

}  // namespace quarnell
