#pragma once
// Drafts: files of ours in a folder that other programs, other users and
// other copies of this program share (the temporary folder), named
// prefix + six letters or digits + suffix ("quarnell-a8Zk3Q.pdf").
//
// A draft is created exclusively, never through a link, for this user alone,
// and locked for as long as its DraftFile lives (platform::createHeldFile).
// The system drops the lock when the copy that holds it dies, so
// removeStaleDrafts tells the drafts a killed run left behind from those a
// running copy is still drawing or sending.
#include "io/ByteStream.h"

#include <memory>
#include <string>
#include <vector>

namespace quarnell {

class DraftFile {
public:
    // folder ends with "/". Throws FileError "Cannot create" naming the file
    // (or the folder, when no name could be had).
    static std::unique_ptr<DraftFile> create(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix);
    ~DraftFile();  // gives up the lock; the file stays (whoever sends it removes it)
    DraftFile(const DraftFile&) = delete;
    DraftFile& operator=(const DraftFile&) = delete;

    const std::string& path() const { return path_; }
    // The sink that writes the draft (through the test seam, as every file is
    // written). Once only; the lock outlives the sink.
    std::unique_ptr<ByteSink> takeSink();

private:
    DraftFile(std::string path, platform::ProcessLock hold, std::unique_ptr<ByteSink> sink);
    std::string path_;
    platform::ProcessLock hold_;
    std::unique_ptr<ByteSink> sink_;
};

// Creates a new draft in folder named as DraftFile::create names them, held
// through hold as it holds its own; file writes it. Returns its path. Throws
// FileError "Cannot create" as DraftFile::create does.
std::string createDraft(const std::string& folder, const std::string& prefix, const std::string& suffix,
                        platform::File& file, platform::ProcessLock& hold);

// The folder drafts go to: platform::temporaryFolder().
std::string draftFolder();

// Removes the drafts in folder named as create() names them that a run of
// this program left behind: only plain files of this user, never through a
// link, only those no running copy holds locked, and only those unchanged for
// minAgeSeconds (a draft is locked at once, but not in the same instant it is
// made). Returns the failures, each naming the file; a folder that cannot be
// listed is none.
std::vector<std::string> removeStaleDrafts(const std::string& folder, const std::string& prefix,
                                           const std::string& suffix, long minAgeSeconds);

// Removes the file at path when a plain file stands there (the name itself:
// a link, a folder or a FIFO at the name is left alone, and nothing is
// followed). "" when it is removed or there is nothing to remove; otherwise
// the failure, naming the file.
std::string removeLeftoverFile(const std::string& path);

}  // namespace quarnell
