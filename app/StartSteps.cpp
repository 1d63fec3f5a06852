#include "app/StartSteps.h"

#include "app/Leftovers.h"

#include "data/Decoder.h"
#include "data/ReportIndex.h"
#include "data/ScheduleList.h"
#include "io/DraftFile.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "state/InstallFiles.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace quarnell {

namespace {

// A day file that is cut short, disagrees with its header or is no file at
// all is told, and the start goes on with the day text there is.
void tellDecoded(const DayDecoding& decoded, StartFront& front, StartedDay& day) {
    if (!decoded.notice.empty()) front.tell(decoded.notice);
    day.dayDecoded = decoded.decoded;
}

// The day load of the start, when there is a day text.
void loadStartedDay(AppState& state, const DayLoadProgress& progress, std::vector<ListEntry>& entries) {
    if (fileExists(state.path(DayTextFile))) entries = loadDayReports(state, ScheduleLoad::Always, progress);
}

void runStep(StartStep step, AppState& state, StartFront& front, StartedDay& day) {
    switch (step) {
        case StartStep::ReadInstallationId: try { state.installationId = loadInstallationId(state.baseFolder);
            } catch (const FileError& error) {
                state.installationId = "0000";
                front.unreadable(
                    error, std::string(error.what()) + "\nThe start goes on with the identification 0000.");
            }
            break;
        case StartStep::RemoveObsoleteFiles: {
            removeObsoleteFiles(state.profileFolder);
            // What a killed run left goes quietly; one that cannot go is told.
            if (const std::string failed = removeLeftovers(state, draftFolder()); !failed.empty())
                front.tell(failed);
            break;
        }
        case StartStep::LoadSettings: {
            const std::string path = state.path(SettingsFile);
            if (!fileExists(path)) {
                // A first start's defaults are this run's own even when writing them fails.
                day.settingsOwned = true;
                loadOrWriteSettings(state);
                break;
            }
            // A file that could not be read stays as it is, and the close does not write it.
            try {
                loadOrWriteSettings(state);
                day.settingsOwned = true;
            } catch (const FileError& error) {
                state.settings = Settings{};
                front.unreadable(error, unreadSettingsText(error.what(), path));
            }
            break;
        }
        case StartStep::DerivePrintState: state.print = unpackPrintFlags(state.settings.printFlags); break;
        case StartStep::LoadPrintCounter: try { state.printCount = loadPrintCount(state.baseFolder);
            } catch (const FileError& error) {
                state.printCount = 0;
                front.unreadable(
                    error, std::string(error.what()) + "\nThe start goes on with the print count 0000.");
            }
            break;
        case StartStep::WriteBuiltInTexts: front.writeBuiltInTexts(state); break;
        case StartStep::DecodeDay:
            tellDecoded(decodeDay(
                            state, [&front] { front.raceDateKnown(); }, front.dayLoadProgress().split),
                        front, day);
            break;
        case StartStep::LoadDay: loadStartedDay(state, front.dayLoadProgress(), day.entries); break;
    }
}

// The day's two steps end the chain: the worker of the overlapped start runs
// them, and nothing after them waits for it.
static_assert(std::size(StartSequence) >= 2 &&
              StartSequence[std::size(StartSequence) - 2] == StartStep::DecodeDay &&
              StartSequence[std::size(StartSequence) - 1] == StartStep::LoadDay);

// What the day's worker hands over to the calling thread as it goes: the race
// date, how far the split and the index build have come, and its end, in the
// order they happened. A count that follows a count of the same step replaces
// it, so a day of many reports queues no more than one, and a count wakes the
// calling thread at most every 50 ms (the progress shows every 100 ms at
// most): a wake-up a report would cost the worker more than its report.
class DayHandOver {
public:
    enum class Step { Decode, Load };

    void raceDateKnown() { put({Event::RaceDate}); }
    ReportProgress reports(Step step) {
        return [this, step](std::size_t done, std::size_t total) {
            put({Event::Reports, step, done, total});
        };
    }
    std::function<void(std::size_t)> indexing() {
        return [this](std::size_t reports) { put({Event::Indexing, Step::Load, reports}); };
    }
    void finished() { put({Event::Finished}); }

    // Tells front what comes over, on the calling thread, until the worker
    // has finished. decoding: the front's progress of the decoding.
    void relay(StartFront& front, const DayLoadProgress& decoding) {
        std::optional<DayLoadProgress> loading;  // asked of the front when the day load first tells
        const auto load = [&]() -> const DayLoadProgress& {
            if (!loading) loading = front.dayLoadProgress();
            return *loading;
        };
        for (;;) {
            std::unique_lock lock(mutex_);
            arrived_.wait(lock, [this] { return !events_.empty(); });
            const Event event = events_.front();
            events_.pop_front();
            lock.unlock();
            switch (event.kind) {
                case Event::RaceDate: front.raceDateKnown(); break;
                case Event::Reports: {
                    const ReportProgress& told = event.step == Step::Decode ? decoding.split : load().split;
                    if (told) told(event.done, event.total);
                    break;
                }
                case Event::Indexing:
                    if (load().indexing) load().indexing(event.done);
                    break;
                case Event::Finished: return;
            }
        }
    }

private:
    struct Event {
        enum Kind { RaceDate, Reports, Indexing, Finished } kind;
        Step step = Step::Decode;
        std::size_t done = 0;
        std::size_t total = 0;
    };
    void put(const Event& event) {
        const bool count = event.kind == Event::Reports;
        const auto now = std::chrono::steady_clock::now();
        {
            const std::lock_guard lock(mutex_);
            if (count && !events_.empty() && events_.back().kind == Event::Reports &&
                events_.back().step == event.step) {
                events_.back() = event;
            } else {
                events_.push_back(event);
            }
            if (count && now - lastWake_ < kCountsEvery) return;
            lastWake_ = now;
        }
        arrived_.notify_one();
    }

    static constexpr std::chrono::milliseconds kCountsEvery{50};

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Event> events_;
    std::chrono::steady_clock::time_point lastWake_{};
};

// What the day's worker brought: the decoding or its error, and the day load
// when the worker ran it (only after a decoding with nothing to tell).
struct DayWork {
    DayDecoding decoded;
    std::exception_ptr decodeError;
    bool loaded = false;
    std::vector<ListEntry> entries;
    std::exception_ptr loadError;
};

void runDayWork(AppState& state, DayHandOver& handOver, DayWork& work) {
    try {
        work.decoded = decodeDay(
            state, [&handOver] { handOver.raceDateKnown(); }, handOver.reports(DayHandOver::Step::Decode));
    } catch (...) {
        work.decodeError = std::current_exception();
    }
    if (work.decodeError == nullptr && work.decoded.notice.empty()) {
        work.loaded = true;
        try {
            loadStartedDay(state, {handOver.reports(DayHandOver::Step::Load), handOver.indexing()},
                           work.entries);
        } catch (...) {
            work.loadError = std::current_exception();
        }
    }
    handOver.finished();
}

// The chain's last two steps, the day's, on a worker while alongside runs;
// then what they brought, told in their order.
void runDayAlongside(AppState& state, StartFront& front, StartedDay& day,
                     const std::function<void()>& alongside) {
    const DayLoadProgress decoding = front.dayLoadProgress();
    DayHandOver handOver;
    DayWork work;
    {
        std::jthread worker;  // joined however the calling thread leaves
        try {
            worker = std::jthread([&] { runDayWork(state, handOver, work); });
        } catch (const std::system_error&) {
            // No thread to be had: the calling thread does the day's work after alongside.
            alongside();
            runDayWork(state, handOver, work);
        }
        if (worker.joinable()) alongside();
        handOver.relay(front, decoding);
    }
    if (work.decodeError != nullptr) std::rethrow_exception(work.decodeError);
    tellDecoded(work.decoded, front, day);
    front.stepDone(StartStep::DecodeDay);
    if (!work.loaded) {
        runStep(StartStep::LoadDay, state, front, day);
    } else if (work.loadError != nullptr) {
        std::rethrow_exception(work.loadError);
    } else {
        day.entries = std::move(work.entries);
    }
    front.stepDone(StartStep::LoadDay);
}

}  // namespace

void runStartSequence(AppState& state, StartFront& front, StartedDay& day) {
    for (StartStep step : StartSequence) {
        runStep(step, state, front, day);
        front.stepDone(step);
    }
}

void runStartSequence(AppState& state, StartFront& front, StartedDay& day,
                      const std::function<void()>& alongside) {
    try {
        for (StartStep step : StartSequence) {
            if (step == StartStep::DecodeDay) break;
            runStep(step, state, front, day);
            front.stepDone(step);
        }
    } catch (...) {
        alongside();
        throw;
    }
    runDayAlongside(state, front, day, alongside);
}

void loadOrWriteSettings(AppState& state) {
    const std::string path = state.path(SettingsFile);
    if (fileExists(path)) {
        readSettings(path, state.settings);
    } else {
        writeSettings(path, state.settings);
    }
}

// The day text the decoding writes is not put on the disk: the next start
// decodes the day file again (the program never changes or removes it).
DayDecoding decodeDay(AppState& state, const std::function<void()>& raceDateKnown,
                      const ReportProgress& progress) {
    state.textSplitAtDecode = false;
    state.splitAtDecodeError = nullptr;
    const std::string dayFile = findDayFile(state.path(DataFolder));
    if (dayFile.empty()) return {};
    if (const std::string what = platform::describeNonFile(dayFile); !what.empty())
        return {false, "There is no day file to decode: \"" + dayFile + "\" is " + what +
                           ". The day text of before is kept."};
    const DayFileHeader header = readDayFileHeader(dayFile);
    if (header.headerOnly()) return {false, dayFileMessage(dayFile, DecodedDay{header})};
    state.raceDate = raceDateText(header.raceDay);
    if (raceDateKnown) raceDateKnown();
    bool scheduleRead = true;
    try {
        loadSchedule(state.path(ScheduleFile), state.scheduleLines);
    } catch (const FileError&) {
        scheduleRead = false;
    }
    DecodedDay day;
    if (scheduleRead) {
        day = decodeAndSplit(dayFile, state.baseFolder, state.installationId, state.reportNames,
                             state.splitAtDecodeError, &state.settings, progress);
        state.textSplitAtDecode = !day.headerOnly();
    } else {
        day = decodeDayFile(dayFile, state.path(DayTextFile), state.installationId, {},
                            Durability::Rebuildable);
    }
    return {!day.headerOnly(), dayFileMessage(dayFile, day)};
}

std::string unreadSettingsText(const std::string& error, const std::string& path) {
    return error + "\nThe start goes on with the default settings; \"" + path +
           "\" is left as it is and is not written at close.";
}

std::string noDayFileText(const std::string& dataFolder) {
    return std::string("No day file yet. Save the day's file in \"") + dataFolder + "\" as " + DayFileName +
           " (in any letter case) and start Quarnell again.";
}

std::vector<ListEntry> buildReportList(AppState& state, const ReportProgress& progress) {
    std::vector<ListEntry> entries = entriesFrom(indexDay(state, progress));
    applyDefaultChecks(entries);
    return entries;
}

}  // namespace quarnell
