// Files and folders over the Win32 API.
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/win32/Wide.h"

#include <windows.h>

#include <filesystem>

namespace quarnell::platform {

const char PathSeparator = '\\';

namespace {
using win32::wide;

// A created file makes room for a planted name this many times before giving up.
constexpr int kCreateAttempts = 3;
// The most one ReadFile or WriteFile call moves.
constexpr std::size_t kChunk = 1u << 30;

// Groups system codes by the kind of failure. A sharing violation counts as Denied, a lock
// violation as Busy, and a code without a case becomes Other, leaving the details to the text that
// failed adds.
Failure classify(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS: return Failure::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH: return Failure::NotFound;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return Failure::Exists;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION: return Failure::Denied;
        case ERROR_LOCK_VIOLATION: return Failure::Busy;
        default: return Failure::Other;
    }
}

// ERROR_SUCCESS, which classify maps to None, becomes Other here, so that a failure never reads as
// a success.
Status failed(DWORD code) {
    return {code == ERROR_SUCCESS ? Failure::Other : classify(code), win32::errorText(code)};
}

HANDLE native(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

// Tells about the entry itself, so a link shows its own attributes; followedAttributes gives those
// of its target.
DWORD attributesOf(const std::string& path) {
    return ::GetFileAttributesW(wide(path).c_str());
}

// The attributes of what a link or reparse point leads to.
DWORD followedAttributes(const std::string& path) {
    // Access 0 asks for metadata only, so no right to read the contents is needed.
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder, and leaving out
    // FILE_FLAG_OPEN_REPARSE_POINT makes the open go through links. A dangling link therefore ends
    // as kNoAttributes.
    const HANDLE h =
        ::CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return kNoAttributes;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL got = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    return got ? info.dwFileAttributes : kNoAttributes;
}

// The reparse flag is tested first, because a link to a folder carries the directory flag as well.
const char* kindWords(DWORD attributes) {
    if (attributes == kNoAttributes) return "nothing";
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "a symbolic link";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder";
    if (attributes & FILE_ATTRIBUTE_DEVICE) return "a device";
    return "a plain file";
}
}  // namespace

// Reads the thread's last error, so it has to run before another system call can overwrite it.
Status lastError() {
    return failed(::GetLastError());
}

File::~File() {
    if (isOpen()) ::CloseHandle(native(handle_));
}

// The source is marked closed, so that only one File closes the handle.
File::File(File&& other) noexcept : handle_(other.handle_) {
    other.handle_ = kClosed;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed first, or its handle would leak. The self-assignment test
        // above keeps this from closing the very handle that is to stay.
        if (isOpen()) ::CloseHandle(native(handle_));
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

// One call moves at most kChunk bytes (1 GiB), so got may be less than size without an error. For
// a nonzero size on a disk file, success with got at 0 means the end.
Status File::read(char* buffer, std::size_t size, std::size_t& got) {
    DWORD n = 0;
    if (!::ReadFile(native(handle_), buffer, static_cast<DWORD>(size < kChunk ? size : kChunk), &n,
                    nullptr)) {
        if (::GetLastError() == ERROR_BROKEN_PIPE)
            n = 0;  // the end of a pipe's data
        else
            return lastError();
    }
    got = n;
    return {};
}

// The 64-bit offset is split in two halves: 0x100000005 gives Offset 5 and OffsetHigh 1. On a
// handle opened as in openForReading the call also moves the file position, so a later read goes
// on behind these bytes.
Status File::readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD n = 0;
    if (!::ReadFile(native(handle_), buffer, static_cast<DWORD>(size < kChunk ? size : kChunk), &n, &at)) {
        // With an explicit offset, ReadFile reports a start at or past the end as
        // ERROR_HANDLE_EOF; it becomes success with no bytes, the way read shows the end.
        if (::GetLastError() != ERROR_HANDLE_EOF) return lastError();
        n = 0;
    }
    got = n;
    return {};
}

// Success means that all bytes were written; after an error a first part may already be in the
// file. 2.5 GiB goes out as 1, 1 and 0.5 GiB when each call takes its full chunk.
Status File::write(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD n = 0;
        const DWORD size = static_cast<DWORD>(bytes.size() < kChunk ? bytes.size() : kChunk);
        if (!::WriteFile(native(handle_), bytes.data(), size, &n, nullptr)) return lastError();
        // A call that succeeds but moves nothing would keep this loop running forever, so it ends
        // as a full disk.
        if (n == 0) return failed(ERROR_DISK_FULL);
        bytes.remove_prefix(n);
    }
    return {};
}

// FlushFileBuffers needs write access: it works on a file from createNew, not on one from
// openForReading.
Status File::sync() {
    return ::FlushFileBuffers(native(handle_)) ? Status{} : lastError();
}

Status File::close() {
    if (!isOpen()) return {};
    const HANDLE closing = native(handle_);
    // Marked closed before the call, so the destructor does not close the handle again even when
    // CloseHandle fails.
    handle_ = kClosed;
    return ::CloseHandle(closing) ? Status{} : lastError();
}

Status openForReading(const std::string& path, File& file) {
    const HANDLE h = ::CreateFileW(wide(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Saved at once, because followedAttributes makes system calls that can replace the last
        // error.
        const DWORD code = ::GetLastError();
        // CreateFileW without backup semantics refuses a folder with a mere access error; this
        // second look turns that into NotRegular.
        const DWORD attributes = followedAttributes(path);
        if (attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {Failure::NotRegular, "a folder stands there, not a plain file"};
        return failed(code);
    }
    // From here held owns the handle: the device return below closes it, and file changes only on
    // success.
    File held(reinterpret_cast<std::intptr_t>(h));
    if (::GetFileType(h) != FILE_TYPE_DISK)
        return {Failure::NotRegular, "a device stands there, not a plain file"};
    file = std::move(held);
    return {};
}

// Each round clears the name and then creates the file. Only an "exists" error leads to another
// round, so a name that is taken again in all three rounds ends as Failure::Exists. A real folder
// is refused, while a link to a folder is removed like a file.
Status createNew(const std::string& path, unsigned /*mode*/, File& file) {
    const std::wstring name = wide(path);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return {Failure::NotRegular, "a folder stands there"};
        // Removing the name drops a planted link or a second (hard-linked) name
        // of another file; the file behind it keeps its bytes.
        if (attributes != kNoAttributes) {
            const Status removed = remove(path);
            // NotFound is accepted: the name vanished between the look and the removal, which
            // leaves it just as free.
            if (!removed.ok() && removed.failure() != Failure::NotFound) return removed;
        }
        // CREATE_NEW never opens what stands at the name, and the flag keeps a
        // reparse point appearing meanwhile from being followed.
        const HANDLE h =
            ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            // The assignment closes whatever file held before. While the new handle is open,
            // others may read, rename or delete the file but not open it for writing.
            file = File(reinterpret_cast<std::intptr_t>(h));
            return {};
        }
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return failed(code);
    }
    return {Failure::Exists, "another file keeps appearing at its name"};
}

// An existing file at the new name is replaced. Without MOVEFILE_COPY_ALLOWED, a move to another
// volume fails instead of turning into a copy.
Status replace(const std::string& from, const std::string& to) {
    return ::MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? Status{}
               : lastError();
}

// MOVEFILE_WRITE_THROUGH has put the move on the disk before replace returned.
void syncFolderOf(const std::string& /*path*/) {}

// A missing name is an error here, NotFound, which createNew tolerates. A real folder reaches
// DeleteFileW, which refuses it.
Status remove(const std::string& path) {
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == kNoAttributes) return lastError();
    // DeleteFileW refuses a read-only file, so the flag has to go first.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    // A link to a folder is removed as a folder entry; never the folder behind it.
    const BOOL removed =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            ? ::RemoveDirectoryW(name.c_str())
            : ::DeleteFileW(name.c_str());
    return removed ? Status{} : lastError();
}

// CreateHardLinkW takes the new name first, the reverse of the order here. It fails when that name
// is taken or lies on another volume.
Status addName(const std::string& existing, const std::string& name) {
    return ::CreateHardLinkW(wide(name).c_str(), wide(existing).c_str(), nullptr) ? Status{} : lastError();
}

// A dangling link is None when links are followed, although its name is taken; with DoNotFollow it
// is Link.
EntryKind entryKind(const std::string& path, Links links) {
    DWORD attributes = attributesOf(path);
    if (attributes == kNoAttributes) return EntryKind::None;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (links == Links::DoNotFollow) return EntryKind::Link;
        attributes = followedAttributes(path);
        if (attributes == kNoAttributes) return EntryKind::None;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::Other;
    return EntryKind::File;
}

std::string describeEntry(const std::string& path) {
    return kindWords(attributesOf(path));
}

// "" means that no link stands there, "?" that one does but its target cannot be read.
std::string linkTarget(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    if (attributes == kNoAttributes || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return {};
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(std::filesystem::path(wide(path)), ec);
    return ec ? std::string("?") : win32::utf8(target.wstring());
}

// Gives "" when there is nothing to object to: a free name, a plain file, or a link leading to
// one. A link to a folder D:\x gives: a symbolic link to "D:\x", a folder.
std::string describeNonFile(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    if (attributes == kNoAttributes) return {};
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? kindWords(attributes) : "";
    const std::string link = "a symbolic link to \"" + linkTarget(path) + "\"";
    const DWORD followed = followedAttributes(path);
    if (followed == kNoAttributes) return link + ", which does not exist";
    if (followed & FILE_ATTRIBUTE_DIRECTORY) return link + ", a folder";
    if (followed & FILE_ATTRIBUTE_DEVICE) return link + ", a device";
    return {};
}

// Gives bare names, not paths, in the order the system finds them. A folder that cannot be
// searched yields an empty list, just like one without entries.
std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::string pattern = withoutTrailingSeparators(folder.empty() ? "." : folder);
    // A separator is added only where trimming left none, so "C:\data" is searched as "C:\data\*".
    if (!isSeparator(pattern.back())) pattern += PathSeparator;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(wide(pattern + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = win32::utf8(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

std::string canonicalFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path given(wide(folder.empty() ? "." : folder));
    // weakly_canonical also accepts a path whose last parts do not exist yet. On an error its
    // result is dropped, and the path as given goes through the same slash and trailing separator
    // steps.
    std::wstring path = std::filesystem::weakly_canonical(given, ec).wstring();
    if (ec) path = given.wstring();
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return withoutTrailingSeparators(win32::utf8(path));
}

}  // namespace quarnell::platform
