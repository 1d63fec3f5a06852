/*
 * Converts between UTF-8 strings and the UTF-16 of the Win32 API, and words system error codes for
 * messages. The conversions measure first and then fill a string of that size; errorText passes
 * the system's message through utf8.
 */
#include "platform/win32/Wide.h"

namespace quarnell::platform::win32 {

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    // Given an explicit length, the call counts no closing null, so the size fits the string
    // exactly. The empty text was handled above because a length of 0 is an error.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                          nullptr);
    return out;
}

std::string utf8(const wchar_t* text) {
    return text != nullptr ? utf8(std::wstring(text)) : std::string();
}

std::string errorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? utf8(std::wstring(buffer, length)) : std::string();
    if (buffer != nullptr) ::LocalFree(buffer);
    // System messages usually end in a period and a line break, which would disturb a sentence
    // built around them.
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    // A code without a system message still gives text, such as "error 12345".
    return text.empty() ? "error " + std::to_string(code) : text;
}

}  // namespace quarnell::platform::win32
