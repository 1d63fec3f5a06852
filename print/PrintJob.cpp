/*
 * Carries a print command from the chosen reports or the viewed file to the printer. runPrintJob
 * writes the text to prnPath, render turns it into a PCL file or into drawing calls on the canvas,
 * and a spooler takes the resulting file, if there is one. One PrintOutcome is passed through
 * these steps by value and gathers status, message and count. The order matters: the print files
 * must stay until the spooler has returned, and the count is stored only after a Printed result.
 */
#include "print/PrintJob.h"

#include "io/FileError.h"
#include "io/TextFile.h"
#include "platform/Platform.h"
#include "print/CanvasRenderer.h"
#include "print/PclRenderer.h"
#include "print/PrintFailure.h"
#include "print/PrintModes.h"
#include "state/InstallFiles.h"

#include <algorithm>

namespace quarnell {

namespace {
constexpr std::size_t kMinStampPosition = 17;  // counted from 1
constexpr std::string_view kIdMark = "ID: ";
constexpr std::size_t kKeptAfterMark = 4;

// Writes the last two decimal digits, padded with a zero: 7 gives "07". value must not be
// negative.
void twoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + (value / 10) % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}
}  // namespace

std::tm localTimeNow() {
    return platform::localTime(std::time(nullptr));
}

Stamp makeStamp(const std::tm& localTime, const std::string& printCountText) {
    Stamp stamp;
    // tm_wday counts from Sunday = 0; the stamp counts from Monday = 1 to Sunday = 7.
    const int weekday = localTime.tm_wday == 0 ? 7 : localTime.tm_wday;
    stamp.weekday = static_cast<char>('0' + weekday);
    twoDigits(stamp.time, localTime.tm_hour);
    stamp.time.push_back(':');
    twoDigits(stamp.time, localTime.tm_min);
    stamp.time.push_back(':');
    twoDigits(stamp.time, localTime.tm_sec);
    stamp.number = printCountText;
    return stamp;
}

// Only the first "ID: " is looked at, so an early one leaves the line unstamped even if another
// follows. find counts from 0, so the lowest index that is stamped is 16; there 16 + 4 + 4 = 24
// characters are kept, the rest of the line is dropped and the weekday lands at index 28. substr
// stops at the end of a shorter line, which moves the stamp left.
std::string stampLine(const std::string& line, const Stamp& stamp) {
    const std::size_t at = line.find(kIdMark);
    if (at == std::string::npos || at + 1 < kMinStampPosition) return line;
    std::string out = line.substr(0, at + kIdMark.size() + kKeptAfterMark);
    out += "    ";
    out.push_back(stamp.weekday);
    out += ' ';
    out += stamp.time;
    out += "  ";
    out += stamp.number;
    return out;
}

std::uint16_t nextPrintCount(std::uint16_t count) {
    // Tested with >= so that a count above 9999 also restarts at 0.
    return count >= 9999 ? 0 : static_cast<std::uint16_t>(count + 1);
}

void writePrintFile(const std::string& prnPath, const std::string& baseFolder,
                    const std::vector<ListEntry>& entries, const Stamp& stamp) {
    LineWriter writer(prnPath);
    std::string line;
    for (const ListEntry& entry : entries) {
        // Without text the path would be the bare base folder.
        if (!entry.checked || entry.text.empty()) continue;
        const std::string reportPath = baseFolder + entry.text;
        if (!fileExists(reportPath)) continue;
        LineReader reader(reportPath);
        while (reader.next(line)) writer.writeLine(stampLine(line, stamp));
    }
    writer.close();
}

std::string nothingInViewText(const std::string& viewPath) {
    if (viewPath.empty()) return "The viewer shows no file: there is nothing to print.";
    return "The file the viewer shows, \"" + viewPath + "\", no longer exists: there is nothing to print.";
}

void writeViewPrintFile(const std::string& prnPath, const std::string& viewPath) {
    LineWriter writer(prnPath);
    // runPrintJob has checked this already, but a file that vanishes before this second check
    // still gives an empty print file.
    if (!viewPath.empty() && fileExists(viewPath)) {
        LineReader reader(viewPath);
        std::string line;
        while (reader.next(line)) writer.writeLine(line);
    }
    writer.close();
}

namespace {

using Status = PrintOutcome::Status;

// Takes the outcome by value and changes only status and message, so the count and paper shape set
// earlier survive.
PrintOutcome ended(PrintOutcome outcome, Status status, std::string message = {}) {
    outcome.status = status;
    outcome.message = std::move(message);
    return outcome;
}

PrintOutcome spooled(PrintOutcome outcome, const SpoolResult& result) {
    if (result.ok()) return ended(std::move(outcome), Status::Printed);
    // CancelFailed becomes Failed, not Cancelled, since that job may still print.
    const Status status =
        result.status == SpoolResult::Status::Cancelled ? Status::Cancelled : Status::Failed;
    return ended(std::move(outcome), status, spoolFailureText(result));
}

// The renderer of the mode and the hand-over to the printer. Throws FileError.
PrintOutcome render(const PrintRequest& request, Printer& canvas, RawSpooler& spooler, PrintOutcome outcome) {
    const char code = layoutCode(request.printMode);
    if (isPclMode(request.printMode)) {
        renderPclJob(request.prnPath, request.pclPath, code, request.legal, request.duplex);
        return spooled(std::move(outcome), spooler.spoolRawFile(request.printerName, request.pclPath));
    }
    const PrintOutcome drawn = deliverCanvas(canvas, spooler, request.printerName, [&] {
        printOnCanvas(canvas, request.prnPath, code, outcome.legalPaper);
    });
    // deliverCanvas starts a fresh outcome, so only its status and message are taken over;
    // assigning all of drawn would lose printCount and legalPaper.
    outcome.status = drawn.status;
    outcome.message = drawn.message;
    return outcome;
}

void removePrintFiles(const PrintRequest& request) {
    // Either file may be absent: render writes no PCL file for a canvas job, and a failure can
    // come before the print file exists.
    removeFileIfExists(request.prnPath);
    removeFileIfExists(request.pclPath);
}

// Removes the canvas's document file however the delivery ends.
class DeliveryFileRemover {
public:
    explicit DeliveryFileRemover(const Printer& canvas) : canvas_(canvas) {}
    ~DeliveryFileRemover() {
        try {
            // The path is asked for only now, so a document named after construction is found too.
            // A FileError must not leave the destructor, as that would end the program.
            if (const std::string document = canvas_.deliveryFile(); !document.empty())
                removeFileIfExists(document);
        } catch (const FileError&) {
            // the next document overwrites it
        }
    }
    DeliveryFileRemover(const DeliveryFileRemover&) = delete;
    DeliveryFileRemover& operator=(const DeliveryFileRemover&) = delete;

private:
    const Printer& canvas_;
};

}  // namespace

PrintOutcome deliverCanvas(Printer& canvas, RawSpooler& spooler, const std::string& printerName,
                           const std::function<void()>& draw) {
    // Declared first so that it outlives the steps below: the document is removed only after
    // spoolFile has returned.
    DeliveryFileRemover remover(canvas);
    PrintOutcome outcome;
    try {
        // The destination's paper first: the drawing is laid out on it.
        if (const SpoolResult page = canvas.learnPage(printerName); !page.ok())
            return spooled(std::move(outcome), page);
        draw();
    } catch (const PrintCancelled&) {
        return ended(std::move(outcome), Status::Cancelled, cancelledText(printerName));
    } catch (const PrinterError& error) {
        return ended(std::move(outcome), Status::Failed, printFailureText(printerName, error.what()));
    }
    const std::string document = canvas.deliveryFile();
    if (document.empty()) return ended(std::move(outcome), Status::Printed);
    return spooled(std::move(outcome), spooler.spoolFile(printerName, document, DocumentFormat::Pdf));
}

PrintOutcome runPrintJob(const PrintRequest& request, Printer& canvas, RawSpooler& spooler,
                         PrintJobEvents& events) {
    PrintOutcome outcome;
    outcome.legalPaper = request.legal;
    const bool reports = request.source == PrintRequest::Source::CheckedReports;
    // none_of is also true for an empty list.
    if (reports && std::none_of(request.entries.begin(), request.entries.end(),
                                [](const ListEntry& entry) { return entry.checked; }))
        return ended(std::move(outcome), Status::NothingToPrint, NothingCheckedText);
    if (!reports && (request.viewPath.empty() || !fileExists(request.viewPath)))
        return ended(std::move(outcome), Status::NothingToPrint, nothingInViewText(request.viewPath));
    try {
        if (reports) {
            // The stamp carries the job's number; the count is taken only
            // once the printer has the job, so a job that never reached it
            // leaves no gap in the numbers on paper.
            outcome.printCount = nextPrintCount(request.printCount);
            writePrintFile(request.prnPath, request.baseFolder, request.entries,
                           makeStamp(request.localTime, printCountText(outcome.printCount)));
        } else {
            writeViewPrintFile(request.prnPath, request.viewPath);
        }
        events.printFileWritten();
        outcome = render(request, canvas, spooler, std::move(outcome));
        removePrintFiles(request);
        if (reports && outcome.status == Status::Printed) {
            outcome.counted = true;
            events.storeCount(outcome.printCount);
        }
    } catch (const std::exception& error) {  // FileError above all
        try {
            removePrintFiles(request);
        } catch (const FileError&) {
            // The job has already failed with its own message; the next job overwrites the files.
        }
        // A throw from render leaves outcome moved from; its plain fields keep their values, and
        // ended sets status and message anew.
        return ended(std::move(outcome), Status::Failed, error.what());
    }
    return outcome;
}

}  // namespace quarnell
