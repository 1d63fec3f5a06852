/*
 * Checks how the profile and base folders follow from environment values, and how the small
 * installation files under the base folder are read, saved and removed. The folder tests pass an
 * Environment, captured or filled by hand, through profileFolderFrom, baseFolderFrom and
 * resolveFolders. The installation file tests each make a TempProfile and hand its folder to the
 * functions under test, so real user files stay out of reach.
 */
#include "app/Folders.h"
#include "state/InstallFiles.h"
#include "io/FileError.h"
#include "platform/Platform.h"
#include "tests/support/Environment.h"
#include "tests/support/TempProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quarnell {
namespace {

using testing::TempProfile;

TEST(Folders, EnvironmentIsCapturedOnceAndCutAt255) {
    using testing::ScopedVariable;
    ScopedVariable drive("HOMEDRIVE", "C:");
    ScopedVariable path("HOMEPATH", std::string(300, 'h'));
    ScopedVariable user("USERNAME", std::nullopt);
    ScopedVariable profile("USERPROFILE", "/home/u1");
    const Environment env = Environment::capture();
    EXPECT_EQ(env.homeDrive, "C:");
    EXPECT_EQ(env.homePath, std::string(255, 'h'));
    EXPECT_EQ(env.userName, "");
    EXPECT_EQ(env.userProfile, "/home/u1");
    testing::setVariable("USERPROFILE", "/home/changed");  // later changes reach no captured value
    EXPECT_EQ(profileFolderFrom(env), "/home/u1" + std::string(1, platform::PathSeparator));
}

// The folders end with the platform's separator ("/", or "\" on Windows).
TEST(Folders, ProfileFromUserProfileElseHome) {
    const std::string s(1, platform::PathSeparator);
    struct Case {
        std::string userProfile, home, profile;
    };
    // HOME counts only while USERPROFILE is empty, and one separator is appended whatever the text
    // ends with.
    const Case cases[] = {
        {"/home/u1", "/home/other", "/home/u1" + s},
        {"", "/home/u2", "/home/u2" + s},
        {"", "", s},                               // Windows: the root of the current drive
        {"/home/u3" + s, "", "/home/u3" + s + s},  // a trailing separator doubles, as the system accepts
        {"C:\\Users\\u1", "", "C:\\Users\\u1" + s},
    };
    for (const Case& c : cases) {
        // A fresh Environment per case keeps values of the previous case from leaking in.
        Environment env;
        env.userProfile = c.userProfile;
        env.home = c.home;
        EXPECT_EQ(profileFolderFrom(env), c.profile) << c.userProfile << "|" << c.home;
    }
    // The profile folder already ends with a separator, so none is put before the first subfolder.
    EXPECT_EQ(baseFolderFrom("/home/u1" + s), "/home/u1" + s + "Marrowfen" + s + "Quarnell" + s);
}

// 300 characters plus a separator would make 301; the base folder would be longer still, yet both
// must come out at exactly 255.
TEST(Folders, LongFolderTextsAreCutAt255) {
    Environment env;
    env.userProfile = std::string(300, 'p');
    AppState state;
    state.env = env;
    resolveFolders(state);
    EXPECT_EQ(state.profileFolder.size(), 255u);
    EXPECT_EQ(state.baseFolder.size(), 255u);
}

TEST(InstallFiles, InstallationIdFromItsFile) {
    TempProfile profile;
    const std::string base = profile.baseFolder();
    // Read before an identification has been written: a missing file yields the default, not an
    // error.
    EXPECT_EQ(loadInstallationId(base), "0000");
    struct Case {
        std::string file, id;
    };
    // Only the first line counts, stripped of surrounding blanks and cut at 15 characters: the 19
    // letters A to S end at O. An empty result becomes 0000.
    const Case cases[] = {
        {"4711\r\n", "4711"}, {"  K9  \r\nsecond line\r\n", "K9"},          {"\r\n", "0000"},
        {"", "0000"},         {"ABCDEFGHIJKLMNOPQRS\n", "ABCDEFGHIJKLMNO"},
    };
    for (const Case& c : cases) {
        profile.write(InstallationIdFile, c.file);
        EXPECT_EQ(loadInstallationId(base), c.id) << c.file;
    }
}

TEST(InstallFiles, PrintCountRoundTripAndBadValues) {
    TempProfile profile;
    const std::string base = profile.baseFolder();
    EXPECT_EQ(loadPrintCount(base), 0);
    savePrintCount(base, 42);
    // The count is padded to four digits, so 42 is stored as 0042, and 9999 is the largest value
    // that fits.
    EXPECT_EQ(profile.read(PrintCountFile), "0042\r\n");
    EXPECT_EQ(loadPrintCount(base), 42);
    savePrintCount(base, 9999);
    EXPECT_EQ(loadPrintCount(base), 9999);
    EXPECT_FALSE(profile.exists(std::string(PrintCountFile) + ".part"));
    // Too many digits, a sign, a letter or no text at all reads as 0 without an exception.
    for (const char* bad : {"12345\r\n", "-1\r\n", "x12\r\n", "", "10000"}) {
        profile.write(PrintCountFile, bad);
        EXPECT_EQ(loadPrintCount(base), 0) << bad;
    }
}

TEST(InstallFiles, PrintCountWriteFailureNamesTheFile) {
    TempProfile profile;
    // The counter lies in Exec, so without that folder the save has nowhere to write and must
    // throw.
    std::filesystem::remove_all(profile.path("Exec"));
    try {
        savePrintCount(profile.baseFolder(), 7);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("Quarnell.CNT"), std::string::npos) << e.what();
    }
}

TEST(InstallFiles, ObsoleteFilesAreRemovedOthersKept) {
    TempProfile profile;
    const std::string folder = profile.profileFolder();
    for (const std::string& name : ObsoleteFiles) {
        std::FILE* f = std::fopen((folder + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::FILE* keep = std::fopen((folder + "notes.txt").c_str(), "wb");
    ASSERT_NE(keep, nullptr);
    std::fclose(keep);
    removeObsoleteFiles(folder);
    for (const std::string& name : ObsoleteFiles) EXPECT_FALSE(std::filesystem::exists(folder + name));
    EXPECT_TRUE(std::filesystem::exists(folder + "notes.txt"));
    removeObsoleteFiles(folder);  // none left: no error
}

}  // namespace
}  // namespace quarnell
