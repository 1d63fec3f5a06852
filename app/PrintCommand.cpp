#include "app/PrintCommand.h"

#include "print/PrintFailure.h"

#include "state/DayLoad.h"
#include "app/Folders.h"
#include "state/InstallFiles.h"
#include "app/InstanceLock.h"
#include "app/StartSteps.h"
#include "data/Decoder.h"
#include "data/Split.h"
#include "io/ProgramFiles.h"
#include "print/PrinterAddress.h"
#include "io/TextFile.h"
#include "print/PrintModes.h"
#include "schedule/ScheduleJob.h"
#include "schedule/SchedulePrint.h"
#include "settings/Settings.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <ostream>

namespace quarnell {

namespace {

bool parseMode(const std::string& text, int& mode) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mode);
    return error == std::errc() && end == text.data() + text.size() && mode >= 0 && mode <= 7;
}

// The job's count goes to the count file as it does in the window.
class CommandEvents : public PrintJobEvents {
public:
    explicit CommandEvents(AppState& state) : state_(state) {}
    void storeCount(std::uint16_t count) override {
        state_.printCount = count;
        savePrintCount(state_.baseFolder, count);
    }

private:
    AppState& state_;
};

// The command line's side of the shared start steps: as the window, it goes
// on with 0000 after an identification or counter that cannot be read, but
// settings that cannot be read stop it. What the user must be told goes to err.
class CommandStart : public StartFront {
public:
    CommandStart(PrintCommandPlatform& platform, std::ostream& err) : platform_(platform), err_(err) {}
    void writeBuiltInTexts(const AppState& state) override { platform_.writeBuiltInTexts(state); }
    void unreadable(const FileError& error, const std::string& message) override {
        if (error.path().ends_with(SettingsFile)) throw error;
        tell(message);
    }
    void tell(const std::string& message) override { err_ << message << "\n"; }
    void stepDone(StartStep) override {}

private:
    PrintCommandPlatform& platform_;
    std::ostream& err_;
};

// Picks the named printer for the canvas; false when the system has none of that name.
bool choosePrinter(PrinterChoice& choice, const std::string& name) {
    if (name.empty()) {
        choice.setPrinterIndex(-1);
        return true;
    }
    choice.waitForPrinterList();
    const std::vector<std::string> names = choice.printerNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return false;
    choice.setPrinterIndex(static_cast<int>(found - names.begin()));
    return true;
}

PrintRequest reportRequest(const AppState& state, const PrintCommandOptions& options,
                           const std::vector<ListEntry>& entries) {
    PrintRequest request;
    request.source = PrintRequest::Source::CheckedReports;
    request.entries = entries;
    request.baseFolder = state.baseFolder;
    request.localTime = localTimeNow();
    request.printCount = state.printCount;
    request.printMode = options.mode >= 0 ? options.mode : state.print.mode;
    request.legal = state.print.legal;
    request.duplex = state.print.duplex;
    request.printerName = options.printer;
    request.prnPath = state.path(PrintFile);
    request.pclPath = state.path(PclFile);
    return request;
}

// Prints (or writes as PDF) what the options ask for. Returns the exit status.
int printDay(const PrintCommandOptions& options, AppState& state, PrintCommandPlatform& platform,
             const std::vector<ListEntry>& entries, std::ostream& err) {
    const bool anyChecked = std::any_of(entries.begin(), entries.end(),
                                        [](const ListEntry& e) { return e.checked && !e.text.empty(); });
    if (!anyChecked) {
        err << "Nothing to print: no report of \"" << state.path(DataFolder) << DayFileName
            << "\" is checked by the default rules.\n";
        return ExitFailed;
    }
    const bool toPdf = !options.pdf.empty();
    const int mode = options.mode >= 0 ? options.mode : state.print.mode;
    // A printer's own address takes the raw PCL stream; the canvas modes and
    // the schedule print through a queue of the print server.
    if (!toPdf && isPrinterAddress(options.printer) && (options.schedule || !isPclMode(mode))) {
        err << "The printer address \"" << options.printer
            << "\" takes the PCL modes only (--mode 4 to 7); the WIN modes and the schedule print "
               "through a queue of the print server.\n";
        return ExitFailed;
    }
    if (!toPdf && (options.schedule || !isPclMode(mode)) &&
        !choosePrinter(platform.choice(), options.printer)) {
        // A server that gave no list is the cause, not a missing printer.
        const std::string problem = platform.choice().printerListProblem();
        if (!problem.empty())
            err << printFailureText(options.printer, problem) << "\n";
        else
            err << "There is no printer \"" << options.printer << "\".\n";
        return ExitFailed;
    }
    PreparedJob job;
    PrintOutcome outcome;
    if (options.schedule) {
        const std::vector<std::string> lines = selectScheduleLines(state.scheduleLines, entries);
        if (lines.empty()) {
            err << "Nothing to print: the schedule \"" << state.path(ScheduleFile)
                << "\" has no race of a checked track.\n";
            return ExitFailed;
        }
        job = prepareScheduleJob(lines, state.raceDate, state.simoOptimum, state.simoMaximum, state.simoTwoUp,
                                 platform.page(state.print.legal));
        if (!toPdf) {
            const std::string printer = platform.choice().currentPrinterName();
            outcome = deliverCanvas(platform.canvas(), platform.spooler(), printer,
                                    [&] { job.canvas->replay(platform.canvas()); });
        }
    } else {
        const PrintRequest request = reportRequest(state, options, entries);
        if (toPdf && isPclMode(mode)) {
            job = prepareJob(request, platform.page(state.print.legal));
            outcome = job.outcome;
        } else if (toPdf) {
            // Drawn straight into the file: a long day takes no more memory than a short one.
            outcome = platform.drawPdf(options.pdf, state.print.legal, [&](Printer& pdf) {
                UncountedEvents events;
                return runPrintJob(request, pdf, platform.spooler(), events);
            });
        } else {
            CommandEvents events(state);
            outcome = runPrintJob(request, platform.canvas(), platform.spooler(), events);
        }
    }
    if (outcome.status != PrintOutcome::Status::Printed) {
        err << outcome.message << "\n";
        return ExitFailed;
    }
    if (toPdf && (options.schedule || isPclMode(mode))) {
        const std::string failure = platform.writePdf(std::move(job), options.pdf, state.print.legal);
        if (!failure.empty()) {
            err << failure << "\n";
            return ExitFailed;
        }
    }
    return ExitHandedOver;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, PrintCommandOptions& options,
                             std::string& error) {
    // Qt's own options (-platform, -style, ...) begin with a single dash.
    const bool ours =
        std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.starts_with("--"); });
    if (!ours) return CommandLine::Window;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        const bool hasValue = k + 1 < args.size();
        if (arg == "--help" || arg == "-h") return CommandLine::Help;
        if (arg == "--version") return CommandLine::Version;
        if (arg == "--print") {
            options.print = true;
        } else if (arg == "--schedule") {
            options.schedule = true;
        } else if (arg == "--printer" || arg == "--mode" || arg == "--pdf") {
            if (!hasValue || args[k + 1].empty()) {
                error = arg + " needs a value";
                return CommandLine::Error;
            }
            const std::string& value = args[++k];
            if (arg == "--printer") options.printer = value;
            if (arg == "--pdf") options.pdf = value;
            if (arg == "--mode" && !parseMode(value, options.mode)) {
                error = "--mode takes a print mode from 0 to 7, not \"" + value + "\"";
                return CommandLine::Error;
            }
        } else {
            error = "unknown argument \"" + arg + "\"";
            return CommandLine::Error;
        }
    }
    if (!options.print) {
        error = "--printer, --mode, --pdf and --schedule go with --print";
        return CommandLine::Error;
    }
    return CommandLine::Print;
}

std::string usageText(const std::string& programName) {
    return "Usage: " + programName +
           " [--print [--printer NAME] [--mode N] [--pdf FILE] [--schedule]]\n"
           "Without arguments the program opens its window.\n"
           "\n"
           "  --print          decode the day file in Data/, check the reports by the default\n"
           "                   rules and print them in the saved print mode, without a window\n"
           "  --printer NAME   print to NAME (default: the CUPS default destination); in the\n"
           "                   PCL modes NAME may be the printer's own address: ipp://HOST[:PORT]/PATH,\n"
           "                   ipps://HOST[:PORT]/PATH or socket://HOST[:PORT] (port 9100 by default)\n"
           "  --mode N         print mode 0-7 for this run (0-3 WIN, 4-7 PCL)\n"
           "  --pdf FILE       write the job to the PDF file FILE instead of printing it\n"
           "  --schedule       print the post-time schedule of the checked tracks instead\n"
           "                   of the reports\n"
           "  --help           show this text\n"
           "  --version        show the program's version and build\n"
           "\n"
           "Exit status: 0 the job was handed to the printer (or the PDF written); 1 a file,\n"
           "the printer or the print server failed, or there was nothing to print; 2 the\n"
           "command line was wrong; 3 another copy of the program holds the base folder.\n";
}

std::string versionText() {
    return "Quarnell 1.0 (build " + AppState{}.buildNumber + ")\n";
}

int runPrintCommand(const PrintCommandOptions& options, AppState& state, PrintCommandPlatform& platform,
                    std::ostream& err) {
    InstanceLock lock(baseFolderFrom(profileFolderFrom(state.env)));
    if (!lock.acquire(2000)) {
        // Only a lock held by another copy is a refusal; a lock that cannot be
        // taken at all (a link, folder or FIFO at its name) is a failure.
        if (!lock.error().empty()) {
            err << lock.error() << "\n";
            return ExitFailed;
        }
        err << OneInstanceMessage << "\n";
        return ExitRefused;
    }
    int status = ExitFailed;
    StartedDay day;
    try {
        resolveFolders(state);
        // Without today's file the day text on disk is an old one: nothing is printed.
        if (findDayFile(state.path(DataFolder)).empty()) {
            err << "There is no day file \"" << state.path(DataFolder) << DayFileName << "\".\n";
            return ExitFailed;
        }
        CommandStart front(platform, err);
        runStartSequence(state, front, day);
        // Without today's text decoded (a day file that is no file, or holds
        // only its header) the text on disk is an older day's: nothing is printed.
        status = day.dayDecoded ? printDay(options, state, platform, day.entries, err) : ExitFailed;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        status = ExitFailed;
    }
    // As the window's close: the reports go back into the day text, then the settings are written.
    try {
        if (!state.baseFolder.empty()) {
            joinReports(state.baseFolder, state.reportNames);
            // Settings never read are never written: the user's file stays as it is.
            if (day.settingsOwned) writeSettings(state.path(SettingsFile), state.settings);
        }
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        status = ExitFailed;
    }
    return status;
}

}  // namespace quarnell
