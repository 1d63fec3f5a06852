// Rendering the print file of a whole large day (every report checked and
// stamped, as a print job writes it: thousands of pages) to PCL in each
// layout, timed beside a plain copy of the print file in the same run; the
// counter "ratio" is the renderer's time over the copy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "bench/LargeDay.h"
#include "data/Decoder.h"
#include "data/Split.h"
#include "io/TextFile.h"
#include "print/PclRenderer.h"
#include "print/PrintJob.h"

namespace {

using quarnell::bench::LargeDay;
using quarnell::bench::plainCopy;

LargeDay* day = nullptr;
std::string prnPath;
double pages = 0;

// The print file of every report of the day in the order of the day, stamped.
void writeWholeDayPrintFile() {
    quarnell::decodeDayFile(day->datPath(), day->txtPath(), "0000");
    std::vector<std::string> names;
    quarnell::splitReports(day->folder(), names);
    std::vector<quarnell::ListEntry> entries;
    for (const std::string& name : names) entries.push_back({name, true});
    std::tm noon{};
    noon.tm_hour = 12;
    noon.tm_wday = 3;
    prnPath = day->folder() + quarnell::PrintFile;
    quarnell::writePrintFile(prnPath, day->folder(), entries, quarnell::makeStamp(noon, "0001"));
    const std::string bytes = quarnell::readAllBytes(prnPath);
    pages = static_cast<double>(std::count(bytes.begin(), bytes.end(), '\x0C'));
}

void BM_RenderPcl(benchmark::State& state) {
    const char layout = static_cast<char>(state.range(0));
    const std::string pclPath = day->folder() + quarnell::PclFile;
    quarnell::bench::measureBeside(
        state, [] { return plainCopy(prnPath, day->folder() + "copy.bin"); },
        [&] { quarnell::renderPclJob(prnPath, pclPath, layout, false, false); });
    state.SetLabel(std::string("layout ") + layout);
    state.counters["pages"] = pages;
    state.counters["pcl_MB"] = static_cast<double>(quarnell::readAllBytes(pclPath).size()) / 1e6;
}

BENCHMARK(BM_RenderPcl)->Arg('J')->Arg('H')->Arg('G')->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarnell::bench::runOnLargeDay(argc, argv, day, writeWholeDayPrintFile);
}
