#pragma once
// The start-up chain's steps that need no window. The main window and the
// command line's --print run them from the one list StartSequence, in its
// order; the window runs its own steps (captions, labels, buttons, the desktop
// launcher, the list and the first report in the viewer) between them, as its
// StartFront declares. Folders are resolved before the sequence: the single-
// instance lock of --print needs them first.
#include "data/ListEntry.h"
#include "data/Split.h"
#include "io/FileError.h"
#include "state/AppState.h"
#include "state/DayLoad.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quarnell {

enum class StartStep {
    ReadInstallationId,   // Exec/Quarnell.ID
    RemoveObsoleteFiles,  // the files an earlier installation left in the profile folder, and a killed run's
    LoadSettings,         // Exec/Quarnell.OPT read, or its defaults written at a first start
    DerivePrintState,     // print mode, legal paper and duplex from the saved print flags
    LoadPrintCounter,     // Exec/Quarnell.CNT
    WriteBuiltInTexts,    // the help texts and the sample schedule, written at every start
    DecodeDay,            // the day file in Data/ (any letter case) into the day text
    LoadDay,              // schedule list, split, report index, default check marks
};

inline constexpr StartStep StartSequence[] = {
    StartStep::ReadInstallationId, StartStep::RemoveObsoleteFiles,
    StartStep::LoadSettings,       StartStep::DerivePrintState,
    StartStep::LoadPrintCounter,   StartStep::WriteBuiltInTexts,
    StartStep::DecodeDay,          StartStep::LoadDay,
};

// What a start has brought so far; a failing step leaves what the steps before
// it did.
struct StartedDay {
    std::vector<ListEntry> entries;  // the report list; empty without a day text
    // The settings are this run's own (read in full, or a first start's
    // defaults): only then may the close write them.
    bool settingsOwned = false;
    // Today's day text was decoded (without it, the day text on disk is an
    // older day's).
    bool dayDecoded = false;
};

// Where the window and --print differ while the shared steps run.
class StartFront {
public:
    virtual ~StartFront() = default;
    // Writes the texts the program carries (the Qt resources). Throws FileError.
    virtual void writeBuiltInTexts(const AppState& state) = 0;
    // The identification, the counter or the settings file exists but cannot
    // be read; the state holds the defaults. The window shows message (the
    // error and what the start goes on with) and goes on; --print goes on
    // alike after the identification and the counter, and throws the error of
    // the settings file and stops (it would print in a mode not chosen).
    virtual void unreadable(const FileError& error, const std::string& message) = 0;
    // What the user must be told on the way, naming the file: a day file that
    // is cut short, disagrees with its header or is no file, a leftover of a
    // killed run that could not be removed. The start goes on.
    virtual void tell(const std::string& message) = 0;
    // The race date is known, before the day text is written.
    virtual void raceDateKnown() {}
    virtual DayLoadProgress dayLoadProgress() { return {}; }
    // The step has completed: the front's own steps that follow it run here.
    virtual void stepDone(StartStep step) = 0;
};

// Runs StartSequence in order, telling front after each step. Throws the
// FileError of a failing step, which ends the chain.
void runStartSequence(AppState& state, StartFront& front, StartedDay& day);

// The same chain, with alongside run on the calling thread while a worker
// thread decodes the day file and, when the decoding has nothing to tell,
// loads the day (the window builds its controls meanwhile). The front hears
// everything on the calling thread and in the same order as above: the race
// date and the day's progress come over once alongside has returned, while
// the calling thread waits for the worker; a notice or a failing step is told
// when the worker is done, and the day load of a decoding that told something
// runs after that, on the calling thread. alongside runs once, also when a
// step before the decoding throws (before that error goes on), and must not
// touch state: the worker's steps own it until they are done.
void runStartSequence(AppState& state, StartFront& front, StartedDay& day,
                      const std::function<void()>& alongside);

// Reads Exec/Quarnell.OPT, or writes the defaults there at the first start.
void loadOrWriteSettings(AppState& state);

// What decoding the day file gave: whether today's day text was written, and
// what the user must be told of the day file ("" when nothing).
struct DayDecoding {
    bool decoded = false;
    std::string notice;
};

// Decodes the day file in Data/ (any letter case) into the day text, when
// there is one; state.raceDate is set, and raceDateKnown runs, before the
// text is written. The schedule list is read first and the text split into
// its report files as it is decoded (textSplitAtDecode; progress hears of the
// reports), so the day load that follows does not read the text again; when
// the schedule cannot be read, the text is only decoded and the day load
// meets that error itself. Told in the notice, with the day text of before
// kept and nothing decoded: a name at which no file stands (a folder, a FIFO,
// a device, a link loop), a file that holds only its header. Told, with what
// is there decoded: a header that counts more or fewer blocks than the file
// holds (a cut download among them).
DayDecoding decodeDay(AppState& state, const std::function<void()>& raceDateKnown = {},
                      const ReportProgress& progress = {});

// What the user is told of a settings file that could not be read (error:
// the file error's text): the start goes on with the default settings and
// leaves the file as it is.
std::string unreadSettingsText(const std::string& error, const std::string& path);

// Where the day file goes, for a start that found none in dataFolder.
std::string noDayFileText(const std::string& dataFolder);

// The report list the index build gives for the state: the index of the
// reports (trimming the E reports when perfLinesChanged) with the default
// check marks.
std::vector<ListEntry> buildReportList(AppState& state, const ReportProgress& progress = {});

}  // namespace quarnell
