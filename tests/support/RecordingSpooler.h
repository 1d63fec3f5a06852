#pragma once
// A RawSpooler for tests that keeps every job instead of sending it: the
// destination, the format and the file's bytes. It answers `answer` (Ok
// unless told otherwise), with the destination filled in.
#include "io/TextFile.h"
#include "print/RawSpooler.h"

#include <string>
#include <vector>

namespace quarnell::test {

class RecordingSpooler : public RawSpooler {
public:
    struct Job {
        std::string printer;
        DocumentFormat format = DocumentFormat::Raw;
        std::string bytes;
    };

    SpoolResult spoolFile(const std::string& printerName, const std::string& path, DocumentFormat format,
                          const std::atomic<bool>*) override {
        sent.push_back({printerName, format, readAllBytes(path)});
        jobs.push_back(sent.back().bytes);
        SpoolResult result = answer;
        result.printer = printerName;
        return result;
    }

    SpoolResult answer;
    std::vector<Job> sent;
    std::vector<std::string> jobs;  // the bytes of each job, in order
};

}  // namespace quarnell::test
