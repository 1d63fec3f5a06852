// What a killed run left behind goes at the next start: only the program's own
// names, only regular files, never through a link; of the drafts in the
// temporary folder only this user's stale ones that no running copy holds.
#include "app/Leftovers.h"

#include "io/DraftFile.h"
#include "io/FileError.h"
#include "tests/support/IoFaults.h"
#include "tests/support/TempProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace quarnell;
using quarnell::testing::TempFolder;
using quarnell::testing::TempProfile;
namespace fs = std::filesystem;

namespace {

// Sets the base folder alone; the temporary folder reaches removeLeftovers as a separate argument.
AppState stateOf(const TempProfile& profile) {
    AppState state;
    state.baseFolder = profile.baseFolder();
    return state;
}

// Moves the modification time back one hour, which is enough for a draft to count as stale.
void makeOld(const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

}  // namespace

TEST(Leftovers, TheProgramsOwnNamesGoAndNothingElse) {
    TempProfile profile;
    TempFolder outside;
    // Lies outside the profile and serves as the link's target below, so a removal that followed
    // the link would show as a lost file.
    const std::string target = outside.write("precious", "keep me");
    const char* gone[] = {
        "Quarnell.PRN",           "Quarnell.PCL",           "Quarnell.TMP",        "A01Tam.part",
        "E01Tam05.part",          "Quarnell.TXT.part",      "SimoDump.LST.part",   "Exec/Quarnell.OPT.part",
        "Exec/Quarnell.CNT.part", "Help/E-Report.HLP.part", "Archive/monday.part", "Archive/sat.txt.part"};
    // Near misses: finished files without the .part ending, an archive name that is too long, and
    // .part names in Data and Exec that are not among the program's own.
    const char* kept[] = {"Quarnell.TXT",
                          "A01Tam",
                          "A0~1Tam",
                          "Archive/monday",
                          "Archive/far too long name.part",
                          "Data/Quarnell.DAT.part",
                          "Exec/notes.part"};
    for (const char* name : gone) profile.write(name, "left");
    for (const char* name : kept) profile.write(name, "mine");
#ifndef _WIN32
    fs::create_symlink(target, profile.path("B01Tam01.part"));  // a link: neither it nor its target
#endif
    fs::create_directory(profile.path("X01Tam.part"));  // a folder: left alone

    // An empty return means no removal failed; entries that are passed over, such as the link and
    // the folder, are not reported.
    EXPECT_EQ(removeLeftovers(stateOf(profile), outside.path()), "");
    for (const char* name : gone) EXPECT_FALSE(profile.exists(name)) << name;
    for (const char* name : kept) EXPECT_EQ(profile.read(name), "mine") << name;
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(profile.path("B01Tam01.part")));
#endif
    EXPECT_TRUE(fs::is_directory(profile.path("X01Tam.part")));
    EXPECT_EQ(outside.read("precious"), "keep me");
}

TEST(Leftovers, AFailedRemovalIsToldNamingTheFile) {
    TempProfile profile;
    profile.write("Quarnell.PRN", "left");
    profile.write("Quarnell.TMP", "left");
    IoSeam seam;
    // Throws only when Quarnell.PRN is about to be removed, so every other file operation runs as
    // usual.
    seam.step = [](IoStep step, const std::string& path) {
        if (step == IoStep::Remove && path.ends_with("Quarnell.PRN"))
            throwFileError("Cannot delete", path, "Permission denied (injected)");
    };
    const quarnell::testing::ScopedSeam scoped(std::move(seam));
    // A folder inside the profile stands in for the temporary folder, so the machine's real one is
    // not searched.
    EXPECT_EQ(removeLeftovers(stateOf(profile), profile.path("Data/")),
              "Cannot delete file \"" + profile.path("Quarnell.PRN") + "\": Permission denied (injected)");
    EXPECT_TRUE(profile.exists("Quarnell.PRN"));
    // One failed removal must not end the run: the other leftover still goes, and the message is
    // returned afterwards.
    EXPECT_FALSE(profile.exists("Quarnell.TMP"));
}

// A draft goes only when it is this user's, a regular file, locked by no
// running copy and unchanged for a while.
TEST(Leftovers, OnlyOurOwnStaleDraftsGo) {
    TempProfile profile;
    TempFolder tmp;
    const AppState state = stateOf(profile);
    // Writes a draft and returns its full path; old decides whether it is also aged past the stale
    // limit.
    auto draft = [&](const char* name, bool old) {
        const std::string path = tmp.write(name, "%PDF-1.4 draft");
        if (old) makeOld(path);
        return path;
    };
    const std::string stale = draft("quarnell-a8Zk3Q.pdf", true);
    // Its name has the same form as the stale one, so only its age protects it.
    const std::string fresh = draft("quarnell-Fr35h0.pdf", false);
    // Old, with the right prefix and suffix, but the middle part has five characters where the
    // other drafts have six, so only the name can save it.
    const std::string notOurs = draft("quarnell-notes.pdf", true);
    const std::string target = draft("precious.pdf", true);
#ifndef _WIN32
    fs::create_symlink(target, tmp / "quarnell-L1nk00.pdf");
#endif
    // A running copy's draft: locked while its DraftFile lives.
    const std::unique_ptr<DraftFile> running =
        DraftFile::create(tmp.path(), CanvasDraftPrefix, CanvasDraftSuffix);
    // Aged as well, so that the lock alone keeps this draft from being removed.
    makeOld(running->path());
    std::string foreign;
#ifndef _WIN32
    // Giving a file to another user needs root. Under other accounts foreign stays empty and its
    // check below is skipped.
    if (::geteuid() == 0) {
        foreign = draft("quarnell-0ther5.pdf", true);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }
#endif

    EXPECT_EQ(removeLeftovers(state, tmp.path()), "");
    EXPECT_FALSE(fs::exists(stale));
    // The link's target is in this list too: removing through the link would delete it although
    // its own name is no draft name.
    for (const std::string& path : {fresh, notOurs, target, running->path()})
        EXPECT_TRUE(fs::exists(path)) << path;
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(tmp / "quarnell-L1nk00.pdf"));
#endif
    if (!foreign.empty()) {
        EXPECT_TRUE(fs::exists(foreign));
    }
}

TEST(DraftFile, IsMadeExclusivelyAndWrittenThroughItsSink) {
    TempFolder tmp;
    std::unique_ptr<DraftFile> draft = DraftFile::create(tmp.path(), "quarnell-", ".pdf");
    EXPECT_TRUE(draft->path().starts_with(tmp / "quarnell-") && draft->path().ends_with(".pdf"))
        << draft->path();
#ifndef _WIN32  // POSIX permission bits
    // Masking with all drops the set-id and sticky bits; what remains must be exactly read and
    // write for the owner.
    EXPECT_EQ(fs::status(draft->path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    std::unique_ptr<ByteSink> sink = draft->takeSink();
    sink->write("drawn");
    // Closed before the file is read back, so that the check does not depend on bytes still held
    // in the sink.
    sink->close();
    // read takes a name relative to the folder, so the folder's own path is cut off the front.
    EXPECT_EQ(tmp.read(draft->path().substr(tmp.path().size())), "drawn");
    // Copied first, because the draft object is gone after the reset. Destroying it must leave the
    // file in place.
    const std::string path = draft->path();
    draft.reset();
    EXPECT_TRUE(fs::exists(path));  // whoever sends it removes it
}
