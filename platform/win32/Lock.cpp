// The single-instance lock over the Win32 API: LockFileEx on a plain file.
// The system drops the lock when the holding process ends, however it ends.
#include "platform/Hash.h"
#include "platform/Platform.h"
#include "platform/win32/Wide.h"

#include <windows.h>

#include <shlobj.h>

namespace quarnell::platform {

namespace {
using win32::wide;

HANDLE native(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Opens (creating) the lock file at path, never through a reparse point, and
// keeps it only when it is a plain file on a disk.
Status openPlainLockFile(const std::string& path, std::intptr_t& handle) {
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
        return {Failure::NotRegular, describeEntry(path) + " stands there, not a plain file"};
    const HANDLE h =
        ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        ::CloseHandle(h);
        return {Failure::NotRegular, "something other than a plain file stands there"};
    }
    handle = reinterpret_cast<std::intptr_t>(h);
    return {};
}

// The user's local application data folder, from the shell (not from the
// environment, which differs between copies); "" when the shell has none.
std::string localAppData() {
    wchar_t* folder = nullptr;
    std::string path;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder) == S_OK)
        path = win32::utf8(folder);
    ::CoTaskMemFree(folder);
    return path;
}

std::string lowerCase(const std::string& text) {
    std::wstring w = wide(text);
    if (!w.empty()) ::CharLowerBuffW(w.data(), static_cast<DWORD>(w.size()));
    return win32::utf8(w);
}
}  // namespace

ProcessLock::~ProcessLock() {
    if (isOpen()) ::CloseHandle(native(handle_));
}

ProcessLock::ProcessLock(ProcessLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = kClosed;
}

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept {
    if (this != &other) {
        if (isOpen()) ::CloseHandle(native(handle_));
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

Status ProcessLock::tryTake() {
    OVERLAPPED at{};
    if (::LockFileEx(native(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return {};
    const DWORD code = ::GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING)
        return {Failure::Busy, "held by another process"};
    return lastError();
}

Status openLockFile(const std::string& path, ProcessLock& lock) {
    lock = ProcessLock();
    return openPlainLockFile(path, lock.handle_);
}

// The key ignores letter case: Windows names one folder in any case.
std::string fallbackLockName(const std::string& canonicalBase) {
    return localAppData() + PathSeparator + "!Quarnell@@@-" + stableKey(lowerCase(canonicalBase)) + ".lock";
}

Status openFallbackLock(const std::string& canonicalBase, ProcessLock& lock) {
    lock = ProcessLock();
    return openPlainLockFile(fallbackLockName(canonicalBase), lock.handle_);
}

namespace {
// Held files are locked on a byte far beyond their end: the lock keeps no
// reader from the file's bytes.
constexpr DWORD kHeldByteHigh = 0x7FFFFFFF;

bool lockHeldByte(HANDLE h) {
    OVERLAPPED at{};
    at.OffsetHigh = kHeldByteHigh;
    return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

HANDLE openShared(const std::wstring& name, DWORD access, DWORD disposition) {
    return ::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}
}  // namespace

Status createHeldFile(const std::string& path, File& file, ProcessLock& hold) {
    const std::wstring name = wide(path);
    const HANDLE writing = openShared(name, GENERIC_WRITE, CREATE_NEW);
    if (writing == INVALID_HANDLE_VALUE) return lastError();
    File made(reinterpret_cast<std::intptr_t>(writing));
    // The lock sits on a handle of its own: closing the writing one keeps it.
    const HANDLE held = openShared(name, GENERIC_READ, OPEN_EXISTING);
    if (held == INVALID_HANDLE_VALUE || !lockHeldByte(held)) {
        const Status error = lastError();
        if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
        made.close();
        ::DeleteFileW(name.c_str());
        return error;
    }
    ProcessLock lock;
    lock.handle_ = reinterpret_cast<std::intptr_t>(held);
    hold = std::move(lock);
    file = std::move(made);
    return {};
}

// The temporary folder is the user's own on Windows: no owner is compared.
Status removeAbandoned(const std::string& path, long minAgeSeconds) {
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
        return {};
    const HANDLE h = openShared(name, GENERIC_READ, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return {};
    FILETIME written{};
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    Status removed;
    const bool old =
        ::GetFileTime(h, nullptr, nullptr, &written) && ticks(now) >= ticks(written) &&
        (ticks(now) - ticks(written)) / 10000000ull >= static_cast<unsigned long long>(minAgeSeconds);
    if (old && lockHeldByte(h) && !::DeleteFileW(name.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        removed = lastError();
    ::CloseHandle(h);
    return removed;
}

}  // namespace quarnell::platform
