#pragma once
// Printing the day without the window: `Quarnell --print` runs the start-up
// steps on the day file in Data/ (without one it prints nothing: the day text
// left on disk is an older day's) (the same folders, settings and single-
// instance lock as the window), checks the reports by the default rules,
// prints them as PRINT does (stamped and counted) in the saved print mode,
// joins the reports back, writes the settings and ends with an exit status.
//
// The platform (the printer canvas, the spooler, the built-in texts, the PDF
// writer) comes in through PrintCommandPlatform; the program entry builds it.
#include "state/AppState.h"
#include "print/PreparedJob.h"
#include "print/PrinterChoice.h"
#include "print/RawSpooler.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quarnell {

struct PrintCommandOptions {
    bool print = false;     // --print
    std::string printer;    // --printer NAME; "" = the CUPS default destination
    int mode = -1;          // --mode N (0-7) for this run; -1 = the saved print mode
    std::string pdf;        // --pdf FILE: the job into FILE instead of to a printer
    bool schedule = false;  // --schedule: the schedule of the checked tracks instead of the reports
};

// What a copy says when another one holds the base folder.
inline constexpr const char* OneInstanceMessage = "Whoa!  Only one instance of Quarnell.EXE at a time.";

// Exit statuses.
inline constexpr int ExitHandedOver = 0;  // the job was handed to the printer (or the PDF written)
inline constexpr int ExitFailed = 1;      // a file, the printer or the spooler failed; nothing to print
inline constexpr int ExitUsage = 2;       // the command line was wrong
inline constexpr int ExitRefused = 3;     // another copy holds the base folder

enum class CommandLine { Window, Print, Help, Version, Error };

// Reads the arguments after the program's name. Window: no argument of ours
// (none begins with "--"; Qt's own begin with one dash): the program opens
// its window. error names the argument at fault.
CommandLine parseCommandLine(const std::vector<std::string>& args, PrintCommandOptions& options,
                             std::string& error);
std::string usageText(const std::string& programName);
std::string versionText();

class PrintCommandPlatform {
public:
    virtual ~PrintCommandPlatform() = default;
    virtual void writeBuiltInTexts(const AppState& state) = 0;  // throws FileError
    virtual PrinterChoice& choice() = 0;
    virtual Printer& canvas() = 0;  // the WIN modes and the schedule draw here
    virtual RawSpooler& spooler() = 0;
    // The page of --pdf: the job's own paper, letter or (legal) legal.
    virtual CanvasPage page(bool legal) = 0;
    // Writes the sheets of job to the PDF file at path on that paper; "" or
    // the failure, naming the file.
    virtual std::string writePdf(PreparedJob job, const std::string& path, bool legal) = 0;
    // Runs draw on a printer that puts each side into the PDF file at path
    // (on that paper) as it is drawn, keeping none. Returns draw's outcome;
    // Failed, naming the file, when a printed job left no file (it had no
    // sheet).
    virtual PrintOutcome drawPdf(const std::string& path, bool legal,
                                 const std::function<PrintOutcome(Printer&)>& draw) = 0;
};

// Runs the command with state.env captured. Messages go to err; returns one
// of the exit statuses.
int runPrintCommand(const PrintCommandOptions& options, AppState& state, PrintCommandPlatform& platform,
                    std::ostream& err);

}  // namespace quarnell
