#pragma once
// Sends one file byte for byte to a printer as one job. Implemented over
// libcups in print/cups/CupsSpooler: to a queue of the print server, or to a
// printer's own address (print/PrinterAddress.h).
#include <atomic>
#include <string>

namespace quarnell {

// What the destination is told the document is.
enum class DocumentFormat {
    Raw,  // printer language bytes (the PCL stream), passed through untouched
    Pdf,  // a PDF document, printed by the destination's own filters
};

// The outcome of one spooled job: a status and the bare reason (the print
// server's own text, or the error of the failed system call). The sentence the
// user reads is written by spoolFailureText (print/PrintFailure.h).
struct SpoolResult {
    enum class Status {
        Ok,
        Unreachable,      // the print server cannot be reached
        PrinterMissing,   // the server has no such destination (or no default)
        JobRefused,       // the destination refused to create the job
        DocumentRefused,  // it refused the job's document
        WriteFailed,      // sending the document failed midway
        NotAccepted,      // the finished document was not accepted
        FileError,        // the file to send cannot be opened or read
        Cancelled,        // the user cancelled the job
        CancelFailed,     // the user cancelled, but the job created could not be withdrawn
        BadAddress,       // the printer's own address is not one we can use (reason: why)
    };
    Status status = Status::Ok;
    std::string printer;  // the destination asked for ("" = the default printer)
    std::string reason;   // why it failed; empty when Ok or Cancelled
    std::string file;     // FileError: the file that could not be read
    bool ok() const { return status == Status::Ok; }
};

class RawSpooler {
public:
    virtual ~RawSpooler() = default;
    // Sends the file at path as one job named "Quarnell" to the printer named
    // printerName ("" = the default destination; an ipp://, ipps:// or
    // socket:// address = that printer itself, with no queue between). Never throws; a job already
    // started is cancelled on any failure. `cancel`, when given, is polled
    // between pieces; when it becomes true the job is cancelled.
    virtual SpoolResult spoolFile(const std::string& printerName, const std::string& path,
                                  DocumentFormat format, const std::atomic<bool>* cancel = nullptr) = 0;

    // The raw job of a PCL stream.
    SpoolResult spoolRawFile(const std::string& printerName, const std::string& path,
                             const std::atomic<bool>* cancel = nullptr) {
        return spoolFile(printerName, path, DocumentFormat::Raw, cancel);
    }
};

}  // namespace quarnell
