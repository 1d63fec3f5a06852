// The environment and the clock over the Win32 API.
#include "platform/Platform.h"
#include "platform/win32/Wide.h"

#include <windows.h>

#include <ctime>

namespace quarnell::platform {

using win32::wide;

std::string environmentValue(const char* name) {
    const std::wstring key = wide(name);
    // The first call returns the size with the closing null, the second the length without it: for
    // "abc", 4 and then 3. An unset variable and an empty one both come back as "".
    const DWORD size = ::GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(key.c_str(), value.data(), size);
    value.resize(got);
    return win32::utf8(value);
}

std::string temporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD got = ::GetTempPathW(MAX_PATH + 1, buffer);
    // A failed call or a path too long for the buffer falls back to the current folder, giving
    // ".\" below.
    std::string folder =
        got > 0 && got <= MAX_PATH ? win32::utf8(std::wstring(buffer, got)) : std::string(".");
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

std::tm localTime(std::time_t when) {
    std::tm local{};
    // Microsoft's localtime_s takes the result first, the reverse of the C11 order.
    localtime_s(&local, &when);
    return local;
}

}  // namespace quarnell::platform
