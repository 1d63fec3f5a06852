/*
 * Sends a file unchanged to a Windows printer as one RAW job, in pieces of at most PieceSize
 * bytes. The file and printer are opened and the first piece is read before the job starts, so a
 * failure up to there leaves nothing in the queue. Failures and a cancel while the pieces are
 * being sent go through abandon, which deletes the job.
 */
#include "print/win32/WinSpooler.h"

#include "io/ByteStream.h"
#include "io/FileError.h"
#include "platform/win32/Wide.h"
#include "print/PrinterAddress.h"

#include <windows.h>

#include <winspool.h>

#include <memory>
#include <vector>

namespace quarnell {

namespace {
using platform::win32::wide;

std::string lastErrorText() {
    return platform::win32::errorText(::GetLastError());
}

// The user's default printer, "" when there is none.
std::wstring defaultPrinter() {
    DWORD size = 0;
    ::GetDefaultPrinterW(nullptr, &size);
    // The first call has no buffer and only tells the size needed; it stays 0 when there is no
    // default printer.
    if (size == 0) return {};
    std::wstring name(size, L'\0');
    if (!::GetDefaultPrinterW(name.data(), &size)) return {};
    // The size counts the closing null, which the string must not hold: a name of 3 characters
    // gives 4 and is cut to 3.
    name.resize(size > 0 ? size - 1 : 0);
    return name;
}

// Closes the printer on each way out of spoolFile once it has been opened.
struct PrinterCloser {
    void operator()(HANDLE printer) const { ::ClosePrinter(printer); }
};
using PrinterHandle = std::unique_ptr<void, PrinterCloser>;
}  // namespace

SpoolResult WinSpooler::spoolFile(const std::string& printerName, const std::string& path,
                                  DocumentFormat /*format*/, const std::atomic<bool>* cancel) {
    SpoolResult result;
    result.printer = printerName;
    if (isPrinterAddress(printerName)) {
        result.status = SpoolResult::Status::BadAddress;
        result.reason = "on Windows a printer's own address is reached through a port of the Windows spooler";
        return result;
    }
    std::unique_ptr<ByteSource> source;
    try {
        source = openFileSource(path);
    } catch (const FileError& e) {
        result.status = SpoolResult::Status::FileError;
        result.file = path;
        result.reason = e.reason();
        return result;
    }
    std::wstring name = printerName.empty() ? defaultPrinter() : wide(printerName);
    HANDLE raw = nullptr;
    if (name.empty() || !::OpenPrinterW(name.data(), &raw, nullptr)) {
        result.status = SpoolResult::Status::PrinterMissing;
        result.reason = name.empty() ? "no default printer is set" : lastErrorText();
        return result;
    }
    const PrinterHandle printer(raw);
    std::vector<char> buffer(PieceSize);
    std::size_t got = 0;
    try {
        got = source->read(buffer.data(), buffer.size());
    } catch (const FileError& e) {
        result.status = SpoolResult::Status::FileError;
        result.file = path;
        result.reason = e.reason();
        return result;
    }
    if (got == 0) return result;  // an empty file sends no job

    std::wstring title = wide(JobTitle);
    std::wstring dataType = L"RAW";
    DOC_INFO_1W doc{title.data(), nullptr, dataType.data()};
    const DWORD job = ::StartDocPrinterW(printer.get(), 1, reinterpret_cast<LPBYTE>(&doc));
    if (job == 0) {
        result.status = SpoolResult::Status::JobRefused;
        result.reason = lastErrorText();
        return result;
    }
    // The job is deleted before its document is ended, so that the part already written is not
    // released for printing. Callers pass lastErrorText() as an argument, so it is read before
    // these calls can change the last error.
    const auto abandon = [&](SpoolResult::Status status, std::string reason) {
        ::SetJobW(printer.get(), job, 0, nullptr, JOB_CONTROL_DELETE);
        ::EndDocPrinter(printer.get());
        result.status = status;
        result.reason = std::move(reason);
        return result;
    };
    if (!::StartPagePrinter(printer.get()))
        return abandon(SpoolResult::Status::DocumentRefused, lastErrorText());
    while (got > 0) {
        // The flag is looked at between pieces, so a cancel waits for a running WritePrinter to
        // return.
        if (cancel != nullptr && cancel->load()) return abandon(SpoolResult::Status::Cancelled, "");
        DWORD written = 0;
        if (!::WritePrinter(printer.get(), buffer.data(), static_cast<DWORD>(got), &written) ||
            written != got)
            return abandon(SpoolResult::Status::WriteFailed, lastErrorText());
        try {
            got = source->read(buffer.data(), buffer.size());
        } catch (const FileError& e) {
            // abandon fills in only the status and reason, so the file is named here.
            result.file = path;
            return abandon(SpoolResult::Status::FileError, e.reason());
        }
    }
    if (!::EndPagePrinter(printer.get()) || !::EndDocPrinter(printer.get())) {
        result.status = SpoolResult::Status::NotAccepted;
        result.reason = lastErrorText();
    }
    return result;
}

}  // namespace quarnell
