#pragma once
// UTF-8 texts to and from the system's wide characters, and the system's
// words for an error code. For the Win32 side of the seam only.
#include <windows.h>

#include <string>

namespace quarnell::platform::win32 {

std::wstring wide(const std::string& text);
std::string utf8(const std::wstring& text);
std::string utf8(const wchar_t* text);
// The system's message for a GetLastError code, without its final full stop.
std::string errorText(DWORD code);

}  // namespace quarnell::platform::win32
