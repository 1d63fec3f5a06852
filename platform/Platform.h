#pragma once
// The one seam between the program and the operating system. Every call into
// the system (files and folders, the single-instance lock, the desktop
// shortcut, the environment and the user's folders) goes through these
// functions; platform/posix/ implements them over POSIX, platform/win32/ over
// the Win32 API, and CMake builds the one that fits the target.
//
// Paths are UTF-8 texts; the POSIX side passes them on unchanged, the Win32
// side converts them to the system's wide characters and accepts "/" and "\"
// alike. Nothing here throws: a call that can fail returns a Status, and the
// io layer turns a failure into its FileError naming the file.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace quarnell::platform {

// The path separator of the platform's own folder texts ("/" or "\").
extern const char PathSeparator;

// What a failed call met, as far as the callers tell cases apart.
enum class Failure {
    None,
    NotFound,    // no such file or folder
    Exists,      // something already stands at the name
    Denied,      // no permission, or a read-only file system
    NotRegular,  // a folder, link, FIFO, device or socket where a plain file must be
    Busy,        // the lock is held by another process
    Other,
};

class Status {
public:
    Status() = default;  // success
    Status(Failure failure, std::string reason) : failure_(failure), reason_(std::move(reason)) {}
    bool ok() const { return failure_ == Failure::None; }
    Failure failure() const { return failure_; }
    // The system's words for it, without the file name ("Permission denied").
    const std::string& reason() const { return reason_; }

private:
    Failure failure_ = Failure::None;
    std::string reason_;
};

// The reason of the last failed system call of this thread (errno or
// GetLastError), classified.
Status lastError();

class ProcessLock;

// An open file, owned: closed when it goes. The native handle (a descriptor
// or a HANDLE) lives in an integer so that this header names no system type.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return handle_ != kClosed; }
    // Reads up to size bytes; `got` is 0 only at the end of the file.
    Status read(char* buffer, std::size_t size, std::size_t& got);
    // Reads up to size bytes from offset on, wherever the file stands now
    // (pread; ReadFile at an offset); `got` is 0 only at or past the end.
    Status readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);
    // Writes all of bytes.
    Status write(std::string_view bytes);
    // Puts everything written so far on the disk (fsync, FlushFileBuffers).
    Status sync();
    // Closes now and reports what the close says.
    Status close();

private:
    friend Status openForReading(const std::string& path, File& file);
    friend Status createNew(const std::string& path, unsigned mode, File& file);
    friend Status createHeldFile(const std::string& path, File& file, ProcessLock& hold);
    static constexpr std::intptr_t kClosed = -1;
    explicit File(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = kClosed;
};

// Opens an existing file for reading. A FIFO or device at the name is never
// waited on: anything but a regular file (followed through links) fails with
// NotRegular.
Status openForReading(const std::string& path, File& file);

// Creates path as a new file: whatever stands at the name (a stale file, a
// planted symbolic link, a second name of another file, a reparse point) is
// removed first, and the file is made exclusively without following links, so
// the bytes go nowhere but into a file this call made. mode (POSIX permission
// bits, masked by the umask) is ignored on Windows. A folder at the name fails.
Status createNew(const std::string& path, unsigned mode, File& file);

// Moves from over to in one step: `to` holds either its old or its new
// content, never a mix, and a link at `to` is replaced, not followed
// (rename; MoveFileExW with replace-existing and write-through).
Status replace(const std::string& from, const std::string& to);

// Puts the entries of the folder holding path (its last rename) on the disk.
// Best effort: file systems that cannot sync a folder are not an error, and
// Windows' write-through move has done it already.
void syncFolderOf(const std::string& path);

// Removes the file or link at path (never what a link points to).
Status remove(const std::string& path);

// Gives the file `existing` the second name `name`, which must be free (a hard
// link; CreateHardLinkW). Fails on file systems without such names.
Status addName(const std::string& existing, const std::string& name);

enum class EntryKind { None, File, Folder, Link, Other };
enum class Links { Follow, DoNotFollow };
// What stands at path: followed through links, or the entry itself (then a
// symbolic link or a reparse point is Link).
EntryKind entryKind(const std::string& path, Links links = Links::Follow);
// The same in words for messages ("a folder", "a FIFO", "a symbolic link").
std::string describeEntry(const std::string& path);

// What stands at path when it is no plain file, in words for messages,
// followed through links: "" for a plain file, a link to one, or nothing at
// all; otherwise "a folder", "a FIFO", "a device", "a socket", or for a link
// "a symbolic link to "T"" with ", a device" (what it leads to), ", which does
// not exist", and "a symbolic link that leads round in a loop".
std::string describeNonFile(const std::string& path);
// The target a symbolic link at path holds, as it holds it; "" when path is
// no symbolic link.
std::string linkTarget(const std::string& path);

// The names of the entries of a folder (no "." or ".."), unsorted; empty when
// the folder cannot be read.
std::vector<std::string> listFolder(const std::string& folder);

// The folder's path with every link, "." and ".." resolved as far as it
// exists, without a trailing separator; on Windows in one letter case, so that
// two spellings of one folder give one text.
std::string canonicalFolder(const std::string& folder);

// --- the single-instance lock -----------------------------------------------

// A lock that the system holds for the life of the process and releases when
// it ends, however it ends. Move-only; released when it goes.
class ProcessLock {
public:
    ProcessLock() = default;
    ~ProcessLock();
    ProcessLock(ProcessLock&& other) noexcept;
    ProcessLock& operator=(ProcessLock&& other) noexcept;
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    bool isOpen() const { return handle_ != kClosed; }
    // Takes the lock without waiting: ok, Busy when another process holds it,
    // or another failure.
    Status tryTake();

private:
    friend Status openLockFile(const std::string& path, ProcessLock& lock);
    friend Status openFallbackLock(const std::string& canonicalBase, ProcessLock& lock);
    friend Status createHeldFile(const std::string& path, File& file, ProcessLock& hold);
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;
};

// Opens (creating when absent) the lock file at path. Only a regular file is
// taken, never waited on: a link, folder, FIFO or device at the name fails
// with NotRegular and the reason says what stands there. A folder that cannot
// take the file fails with Denied or NotFound.
Status openLockFile(const std::string& path, ProcessLock& lock);

// The lock for a base folder that cannot hold its own lock file, keyed on the
// canonical base folder and on what every copy of this user shares whatever
// its environment: POSIX a file of this user in the system's /tmp, named by
// the user id; Windows a named mutex of the user's session.
Status openFallbackLock(const std::string& canonicalBase, ProcessLock& lock);
// Where that fallback lives (a path, or the mutex's name), for messages.
std::string fallbackLockName(const std::string& canonicalBase);

// --- files of ours in a folder that others share (the temporary folder) -----

// Creates path exclusively, never through a link, for this user alone (mode
// 0600), writable through file, and holds it locked through hold for as long
// as hold lives; the system drops the lock when the process ends, however it
// ends. Exists when something stands at the name already.
Status createHeldFile(const std::string& path, File& file, ProcessLock& hold);

// Removes the file at path when it was abandoned: a plain file of this user
// (the name itself, never followed), held by no process (createHeldFile), and
// unchanged for minAgeSeconds. ok when it was removed or is not abandoned; a
// failure only when removing it failed.
Status removeAbandoned(const std::string& path, long minAgeSeconds);

// --- the desktop shortcut -----------------------------------------------------

// The user's desktop folder, ending with the separator: POSIX XDG_DESKTOP_DIR
// of home/.config/user-dirs.dirs when it is "$HOME/..." or an absolute path
// (any other value counts as none), else home/Desktop; Windows the shell's
// desktop folder of the user. home is the profile folder.
std::string desktopFolder(const std::string& home);
// The shortcut's file name for name (".desktop", ".lnk").
std::string shortcutFileName(const std::string& name);
// The bytes of a shortcut that starts target in its own folder.
// Empty with reason set when the system cannot make one.
std::string shortcutBytes(const std::string& target, const std::string& name, std::string& reason);
// Permission bits for the shortcut file (a desktop starts only executable
// launchers).
unsigned shortcutMode();

// --- the environment ------------------------------------------------------------

// The value of an environment variable, "" when unset.
std::string environmentValue(const char* name);

// The temporary folder of this user's programs, ending with the separator:
// POSIX TMPDIR when it is an absolute path, else /tmp; Windows GetTempPathW.
std::string temporaryFolder();
// The local time of `when` (localtime_r, localtime_s: safe for any thread).
std::tm localTime(std::time_t when);

// --- bytes ------------------------------------------------------------------------

// Where needle first stands in text at or after from; npos when nowhere (also
// for an empty needle). POSIX memmem, which strides through the text where a
// compare at every place of the needle's first byte stalls on a common
// letter; Windows std::string_view::find.
std::size_t findBytes(std::string_view text, std::string_view needle, std::size_t from = 0);

}  // namespace quarnell::platform
