// The desktop shortcut over the Win32 shell: a shell link (.lnk) made through
// the component object model.
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/win32/Wide.h"

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

namespace quarnell::platform {

namespace {
using win32::wide;

// Releases a COM interface when it goes.
template <typename T>
struct Held {
    T* p = nullptr;
    ~Held() {
        if (p != nullptr) p->Release();
    }
};

std::string hresultText(const char* what, HRESULT result) {
    return std::string(what) + ": " + win32::errorText(static_cast<DWORD>(result));
}

// The working folder of a shortcut: everything up to and including the last
// backslash or colon of the target.
std::string workingFolderOf(const std::string& target) {
    const std::size_t at = target.find_last_of("\\/:");
    return at == std::string::npos ? std::string() : target.substr(0, at + 1);
}
}  // namespace

std::string desktopFolder(const std::string& /*home*/) {
    wchar_t* folder = nullptr;
    std::string path;
    if (::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &folder) == S_OK) path = win32::utf8(folder);
    ::CoTaskMemFree(folder);
    return withoutTrailingSeparators(path) + PathSeparator;
}

std::string shortcutFileName(const std::string& name) {
    return name + ".lnk";
}

// The link is saved into memory (IPersistStream), so that the caller writes
// its bytes like every other file: beside, then renamed over.
std::string shortcutBytes(const std::string& target, const std::string& /*name*/, std::string& reason) {
    reason.clear();
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool initialised = SUCCEEDED(init);
    std::string bytes;
    {
        Held<IShellLinkW> link;
        Held<IPersistStream> persist;
        Held<IStream> stream;
        HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                            reinterpret_cast<void**>(&link.p));
        if (FAILED(result)) {
            reason = hresultText("Cannot make a shell link", result);
        } else {
            link.p->SetPath(wide(target).c_str());
            link.p->SetWorkingDirectory(wide(workingFolderOf(target)).c_str());
            result = link.p->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist.p));
            if (SUCCEEDED(result)) result = ::CreateStreamOnHGlobal(nullptr, TRUE, &stream.p);
            if (SUCCEEDED(result)) result = persist.p->Save(stream.p, TRUE);
            ULARGE_INTEGER size{};
            if (SUCCEEDED(result)) result = stream.p->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &size);
            if (SUCCEEDED(result)) result = stream.p->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
            if (SUCCEEDED(result)) {
                bytes.resize(static_cast<std::size_t>(size.QuadPart));
                ULONG got = 0;
                result = stream.p->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
                bytes.resize(got);
            }
            if (FAILED(result)) reason = hresultText("Cannot save the shell link", result);
        }
    }
    if (initialised) ::CoUninitialize();
    return reason.empty() ? bytes : std::string();
}

unsigned shortcutMode() {
    return 0666;
}

}  // namespace quarnell::platform
