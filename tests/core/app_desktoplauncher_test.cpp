/*
 * Checks the launcher written to the desktop, with a separate set of tests for each platform. On
 * Windows the link is read back through the shell's own COM objects. Elsewhere the tests cover how
 * the desktop folder is found, how awkward paths are escaped and what happens without a desktop
 * folder, with desktop-file-validate as an outside judge of the format. The file tests work from a
 * temporary profile, whose folder name ends with a slash.
 */
#include "app/DesktopLauncher.h"
#include "platform/Platform.h"
#include "tests/support/TempProfile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#ifdef _WIN32
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>
#else
#include <sys/wait.h>
#endif

namespace quarnell {
namespace {

namespace fs = std::filesystem;
using testing::TempProfile;

#ifdef _WIN32
std::wstring wide(const std::string& text) {
    return fs::path(text).wstring();
}

// The target and working folder of a shell link, as the shell reads them.
bool readShellLink(const std::string& path, std::wstring& target, std::wstring& folder) {
    // COM must already be initialized on the calling thread. Both pointers start null because the
    // chain below stops at its first failure, and the releases at the end depend on knowing which
    // objects were obtained.
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    bool ok = SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&link))) &&
              SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
              SUCCEEDED(file->Load(wide(path).c_str(), STGM_READ));
    wchar_t buffer[MAX_PATH] = {};
    // The raw path is the one stored in the link, so the target need not exist on this machine.
    ok = ok && SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH));
    target = buffer;
    // Cleared so that a failed or skipped second call gives an empty folder rather than the target
    // again.
    buffer[0] = L'\0';
    ok = ok && SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH));
    folder = buffer;
    if (file != nullptr) file->Release();
    if (link != nullptr) link->Release();
    return ok;
}

// The shell link on the user's desktop starts the target in its own folder;
// a second write replaces it.
TEST(DesktopLauncher, ShellLinkOnTheDesktopPointsAtTheTarget) {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    TempProfile profile;
    const std::string desktop = platform::desktopFolder(profile.profileFolder());
    fs::create_directories(desktop);
    // Both targets are written to the same link name, so the second pass checks replacement, and
    // its path also holds blanks.
    for (const std::string target : {"C:\\Users\\u1\\Marrowfen\\Quarnell\\Exec\\Quarnell.EXE",
                                     "C:\\Program Files\\Quarnell 2\\Quarnell.EXE"}) {
        const std::string path = writeDesktopLauncher(profile.profileFolder(), target);
        ASSERT_EQ(path, desktop + "Marrowfen QUARNELL.lnk");
        EXPECT_FALSE(fs::exists(path + ".part"));
        std::wstring linked, folder;
        ASSERT_TRUE(readShellLink(path, linked, folder)) << path;
        EXPECT_EQ(linked, wide(target));
        // The expected folder keeps its last backslash: "C:\Program Files\Quarnell 2\" for the
        // second target.
        EXPECT_EQ(folder, wide(target.substr(0, target.rfind('\\') + 1)));
    }
    fs::remove(desktop + "Marrowfen QUARNELL.lnk");
    ::CoUninitialize();
}

TEST(DesktopLauncher, FreedesktopLaunchers) {
    GTEST_SKIP() << "The .desktop launcher and its XDG desktop folder are the freedesktop side's; "
                    "Windows has the shell link";
}
#else

// Runs desktop-file-validate on the file; returns its exit status and output.
int validate(const std::string& path, std::string& output) {
    // The path stands in single quotes for the shell, so it must not hold one itself. Error output
    // is joined to standard output so that a failing test can show it.
    std::string command = "desktop-file-validate '" + path + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    std::array<char, 256> buffer{};
    // Reading to the end before closing lets the validator finish writing, so its exit status is
    // its own.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        output += buffer.data();
    int status = ::pclose(pipe);
    // A validator ended by a signal gives -1. A missing one gives the shell's 127, so the test
    // fails instead of passing unnoticed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopLauncher, DesktopFolderFromUserDirs) {
    TempProfile profile;
    const std::string home = profile.profileFolder();
    const std::string homeDir = home.substr(0, home.size() - 1);
    // With no user-dirs file yet, the folder falls back to Desktop under the home folder.
    EXPECT_EQ(platform::desktopFolder(home), homeDir + "/Desktop/");
    fs::create_directories(homeDir + "/.config");
    struct Case {
        std::string line, folder;
    };
    // In order: $HOME is expanded; comments and other keys are passed over, and a closing slash is
    // not doubled; $HOME alone is the home folder; escaped quotes lose their backslashes; an
    // unquoted relative value falls back to Desktop.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"", homeDir + "/Schreibtisch/"},
        {"# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DESKTOP_DIR=\"/srv/desk/\"", "/srv/desk/"},
        {"XDG_DESKTOP_DIR=\"$HOME\"", homeDir + "/"},
        {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"", homeDir + "/My \"Desk\"/"},
        {"XDG_DESKTOP_DIR=relative/not-quoted", homeDir + "/Desktop/"},
    };
    for (const Case& c : cases) {
        // Opening with "wb" empties the file, so each case sees its own lines alone.
        std::FILE* f = std::fopen((homeDir + "/.config/user-dirs.dirs").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs((c.line + "\n").c_str(), f);
        std::fclose(f);
        EXPECT_EQ(platform::desktopFolder(home), c.folder) << c.line;
    }
}

TEST(DesktopLauncher, WrittenLauncherValidatesForAwkwardPaths) {
    TempProfile profile;
    const std::string home = profile.profileFolder();
    // The folder has to exist first, as no launcher is written without one.
    fs::create_directories(home + "Desktop");
    // The second target gathers the characters that need care in a launcher: blanks, both kinds of
    // quotes, a dollar sign, a percent sign, backquotes and a backslash.
    const std::string targets[] = {
        profile.path("Exec/Quarnell"),
        home + "odd folder/it's \"$HOME\" 100% `x` \\ ;&/Quarnell",
    };
    for (const std::string& target : targets) {
        const std::string path = writeDesktopLauncher(home, target);
        ASSERT_EQ(path, home + "Desktop/Marrowfen QUARNELL.desktop");
        std::string output;
        EXPECT_EQ(validate(path, output), 0) << output;
        EXPECT_EQ(output.find("error"), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(path + ".part"));
        // The launcher must be executable by its owner.
        EXPECT_NE((fs::status(path).permissions() & fs::perms::owner_exec), fs::perms::none);
    }
    // The second write replaced the first one.
    std::FILE* f = std::fopen((home + "Desktop/Marrowfen QUARNELL.desktop").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string text(4096, '\0');
    // Shrunk to the bytes really read, so the searches below do not run over the padding.
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    // Exec is escaped twice: quoting puts a backslash before a double quote, dollar sign,
    // backquote or backslash, then the string rule doubles every backslash. One backslash in the
    // target therefore becomes four in the file, and a percent sign is doubled because a single
    // one starts a field code.
    EXPECT_NE(text.find("Exec=\"" + home +
                        "odd folder/it's \\\\\"\\\\$HOME\\\\\" 100%% \\\\`x\\\\` \\\\\\\\ ;&/Quarnell\"\n"),
              std::string::npos)
        << text;
    // Path is a plain string without the quoting step, so one backslash becomes two and the
    // percent sign, quotes and dollar sign stay as they are.
    EXPECT_NE(text.find("Path=" + home + "odd folder/it's \"$HOME\" 100% `x` \\\\ ;&\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Name=Marrowfen QUARNELL\n"), std::string::npos);
}

// Looks at the launcher's bytes directly, without a desktop folder or a written file. Path is the
// target's folder without a closing slash.
TEST(DesktopLauncher, ExecAndPathOfTheTarget) {
    std::string reason;
    const std::string text =
        platform::shortcutBytes("/home/u/Marrowfen/Quarnell/Exec/Quarnell", LauncherName, reason);
    EXPECT_EQ(reason, "");
    EXPECT_NE(text.find("Exec=\"/home/u/Marrowfen/Quarnell/Exec/Quarnell\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Path=/home/u/Marrowfen/Quarnell/Exec\n"), std::string::npos) << text;
    // Searching backwards from position 0 can match only at the start, so this holds only when the
    // group header is the first line.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
}

TEST(DesktopLauncher, MissingDesktopFolderIsSkippedSilently) {
    TempProfile profile;
    // The empty result tells the caller that nothing was written, and the folder must not have
    // been created on the way.
    EXPECT_EQ(writeDesktopLauncher(profile.profileFolder(), "/usr/bin/true"), "");
    EXPECT_FALSE(fs::exists(profile.profileFolder() + "Desktop"));
}

#endif  // _WIN32

}  // namespace
}  // namespace quarnell
