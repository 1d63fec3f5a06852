// The find over the whole day: findInDay over every report of a 5000-report
// sample day, beside its floor: the same files read once, whole, each into one
// reused buffer, and scanned for the same text with memmem (letter case kept,
// so the floor does no folding). Aim: at most 1.5 times the floor.
#include "bench/LargeDay.h"
#include "data/Decoder.h"
#include "data/Split.h"
#include "find/DayFind.h"
#include "io/ProgramFiles.h"
#include "io/TextFile.h"

#include <cstring>

namespace {

using quarnell::bench::BesideTimes;
using quarnell::bench::LargeDay;

constexpr int kReports = 5000;
constexpr double kAim = 1.5;
// A horse of the sample day; the find is told it in small letters.
const std::string kNeedle = "Copper Lantern";

LargeDay* day = nullptr;
std::vector<std::string> tags;

// Reads every report once with stdio and counts the needle's places.
std::size_t memmemFloor() {
    std::vector<char> buffer(1 << 20);
    std::size_t found = 0;
    for (const std::string& tag : tags) {
        std::FILE* in = std::fopen((day->folder() + tag).c_str(), "rb");
        if (in == nullptr) continue;
        std::size_t size = 0;
        for (std::size_t n; (n = std::fread(buffer.data() + size, 1, buffer.size() - size, in)) > 0;) {
            size += n;
            if (size == buffer.size()) buffer.resize(buffer.size() * 2);
        }
        std::fclose(in);
        for (const char* at = buffer.data();
             (at = static_cast<const char*>(::memmem(at, static_cast<std::size_t>(buffer.data() + size - at),
                                                     kNeedle.data(), kNeedle.size()))) != nullptr;
             at += kNeedle.size())
            ++found;
    }
    return found;
}

void BM_FindInDay(benchmark::State& state) {
    std::size_t floorHits = 0;
    std::size_t hits = 0;
    BesideTimes t = quarnell::bench::sampleBeside(
        static_cast<int>(state.max_iterations), [] {}, [&] { floorHits = memmemFloor(); },
        [&] { hits = quarnell::findInDay(day->folder(), tags, {"copper lantern"}).hits.size(); });
    for (auto _ : state) state.SetIterationTime(quarnell::bench::minimum(t.op));
    quarnell::bench::reportBeside(state, t, kAim);
    state.counters["reports"] = static_cast<double>(tags.size());
    state.counters["floor_places"] = static_cast<double>(floorHits);
    state.counters["hit_lines"] = static_cast<double>(hits);
}
BENCHMARK(BM_FindInDay)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    LargeDay large(kReports);
    day = &large;
    quarnell::decodeDayFile(large.datPath(), large.txtPath(), "0000");
    quarnell::splitReports(large.folder(), tags);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    day = nullptr;
    return 0;
}
