#pragma once
// The print job: the print file "Quarnell.PRN" of the checked reports or of
// the current view, its renderer, the hand-over to the printer and the
// clean-up, over the Printer and RawSpooler interfaces.
#include "data/ListEntry.h"
#include "print/Printer.h"
#include "print/RawSpooler.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace quarnell {

// The stamp of one job: weekday digit '1' (Monday) to '7' (Sunday), the time
// "HH:MM:SS" (24-hour clock) and the four-digit print number.
struct Stamp {
    char weekday = '1';
    std::string time;
    std::string number;
};

Stamp makeStamp(const std::tm& localTime, const std::string& printCountText);

// The local time now, for a job's stamp.
std::tm localTimeNow();

// A line whose first "ID: " begins at position 17 or later (counting from 1)
// keeps "ID: " and the four characters after it, then gets
// "    " weekday " " time "  " number. Other lines are returned unchanged.
std::string stampLine(const std::string& line, const Stamp& stamp);

std::uint16_t nextPrintCount(std::uint16_t count);  // +1, 9999 -> 0

// Creates (or empties) prnPath with the lines of the checked entries' report
// files (baseFolder + entry text) in list order, stamped, each line ended by
// CR LF. Missing report files are skipped. Throws FileError.
void writePrintFile(const std::string& prnPath, const std::string& baseFolder,
                    const std::vector<ListEntry>& entries, const Stamp& stamp);

// Creates (or empties) prnPath with the lines of viewPath unchanged, CR LF
// ended; an empty print file when viewPath is empty or names no file.
void writeViewPrintFile(const std::string& prnPath, const std::string& viewPath);

// What one print command asks for. Paths are full paths.
struct PrintRequest {
    enum class Source {
        CheckedReports,  // the print job: checked entries in list order, stamped and counted
        CurrentView,     // the file the viewer shows, unstamped and uncounted
    };
    Source source = Source::CheckedReports;
    std::vector<ListEntry> entries;  // CheckedReports: the whole list
    std::string baseFolder;          // CheckedReports: the folder of the report files
    std::tm localTime{};             // CheckedReports: the time of the stamp
    std::uint16_t printCount = 0;    // CheckedReports: the count before this job
    std::string viewPath;            // CurrentView: "" or a missing file: nothing to print

    int printMode = 0;        // 0-7, see PrintModes.h
    bool legal = false;       // PCL modes: legal paper
    bool duplex = false;      // PCL modes: both sides (portrait layouts)
    std::string printerName;  // the destination ("" = the default printer)
    std::string prnPath;      // the print file, removed at the end
    std::string pclPath;      // the PCL stream of the PCL modes, removed at the end
};

// What the user is told when a job has nothing to print.
inline constexpr const char* NothingCheckedText =
    "No report is checked in the report list: there is nothing to print.";
// The current view: none shown yet (viewPath ""), or its file is gone.
std::string nothingInViewText(const std::string& viewPath);

struct PrintOutcome {
    enum class Status {
        NothingToPrint,  // no checked entry, or no file in the view: nothing happened,
                         // nothing was counted; the message says so
        Printed,         // the document reached the printer's queue
        Cancelled,       // the user stopped it; nothing (or a cancelled job) reached the queue
        Failed,
    };
    Status status = Status::Printed;
    std::string message;   // the sentence for the user unless Printed
    bool counted = false;  // the job reached the printer and counted: printCount holds the new count
    std::uint16_t printCount = 0;
    // The paper shape the canvas renderer found on its last laid-out page (WIN
    // modes); the request's legal flag otherwise.
    bool legalPaper = false;
};

// What the caller does at the job's fixed points.
class PrintJobEvents {
public:
    virtual ~PrintJobEvents() = default;
    // The job's new print count, to be stored so that it survives a restart;
    // called once the printer has the job. Throws FileError.
    virtual void storeCount(std::uint16_t count) = 0;
    // The print file is complete; the renderer starts.
    virtual void printFileWritten() {}
};

// The events of a job that counts nothing: a preview, a PDF file.
class UncountedEvents : public PrintJobEvents {
public:
    void storeCount(std::uint16_t) override {}
};

// Draws one document on canvas with `draw` and hands it to the printer: first
// canvas.learnPage(printerName) (a page that cannot be learnt fails the job
// with its reason, before anything is drawn), then the
// canvas's deliveryFile, when it has one, goes to the spooler as a PDF
// document (and is removed); otherwise the canvas delivered it itself. A
// cancelled or failed drawing sends nothing. The outcome is Printed,
// Cancelled or Failed with its message; FileError from draw passes through.
PrintOutcome deliverCanvas(Printer& canvas, RawSpooler& spooler, const std::string& printerName,
                           const std::function<void()>& draw);

// Runs one print command to its end and never throws for a file, printer or
// spooler failure: the outcome says what happened. In order: the print file
// (stamped with the next count), events.printFileWritten, the renderer of the
// mode (PCL: renderPclJob, then the PCL stream to the spooler as a raw job;
// WIN: deliverCanvas with printOnCanvas, its deliveryFile, when it has one,
// going to the spooler as a PDF document), removal of the print files, also
// after a failure, and, only when the printer has the job, the count
// (events.storeCount). A cancelled or failed drawing sends nothing.
PrintOutcome runPrintJob(const PrintRequest& request, Printer& canvas, RawSpooler& spooler,
                         PrintJobEvents& events);

}  // namespace quarnell
