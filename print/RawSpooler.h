#pragma once
// Sends one file byte for byte to a printer as a raw job. Implemented over
// libcups in print/cups/CupsSpooler.
#include <atomic>
#include <string>

namespace quarnell {

struct SpoolResult {
    enum class Status { Ok, PrinterMissing, JobRefused, WriteFailed, FileError, Cancelled };
    Status status = Status::Ok;
    std::string printer;  // the destination asked for ("" = the default printer)
    std::string error;    // what went wrong, with the CUPS error text; empty when Ok
    bool ok() const { return status == Status::Ok; }
};

class RawSpooler {
public:
    virtual ~RawSpooler() = default;
    // Sends the file at path as one job named "Quarnell" of raw data to the
    // printer named printerName ("" = the default destination). Never throws;
    // a job already started is cancelled on any failure. `cancel`, when given,
    // is polled between pieces; when it becomes true the job is cancelled.
    virtual SpoolResult spoolRawFile(const std::string& printerName, const std::string& path,
                                     const std::atomic<bool>* cancel = nullptr) = 0;
};

}  // namespace quarnell
