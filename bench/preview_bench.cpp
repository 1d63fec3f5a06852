// The preview of a 500-sheet PCL job: reading the stream file into its sheets
// (opening the preview) and drawing its first and last sheet onto an image the
// size of the preview window's sheet, beside reading the same stream file once
// with a 1 MiB buffer (its floor); and rendering the job to PCL, beside a
// read/write copy of the print file. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "io/ProgramFiles.h"
#include "bench/LargeDay.h"
#include "io/TextFile.h"
#include "print/PclRenderer.h"
#include "preview/qt/PreviewPages.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kSheets = 500;
std::unique_ptr<quarnell::testing::TempFolder> temp;  // from main() to its end
std::string prnPath;
std::string pclPath;
std::string stream;

// 500 report pages of 110 lines each (one sheet each in layout 'H'), with
// box-drawing bytes as the reports have them.
void writePrintFile() {
    const std::string& folder = temp->path();
    prnPath = folder + quarnell::PrintFile;
    pclPath = folder + quarnell::PclFile;
    std::ofstream out(prnPath, std::ios::binary);
    for (int page = 0; page < kSheets; ++page) {
        for (int line = 1; line <= 110; ++line) {
            if (line % 12 == 0) {
                out << "\r\n";
                continue;
            }
            out << "\xB3"
                << "28Aug25 \xB3"
                << "APx +9 sy 9.5f  85 91 88  87  \xB3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xFE\xB3"
                << "   \xB3  9/ 1 88 99 91\xB3 line " << line << "\r\n";
        }
        out << "\x0C";
    }
}

constexpr int kSamples = 7;

// One iteration whose time is the operation's median, then the counters.
void report(benchmark::State& state, const quarnell::bench::BesideTimes& t) {
    for (auto _ : state) state.SetIterationTime(quarnell::bench::median(t.op));
    quarnell::bench::reportBeside(state, t, 0);
}

void BM_RenderPcl(benchmark::State& state) {
    const std::string copyPath = temp->path() + "copy.bin";
    report(state, quarnell::bench::sampleBeside(
                      kSamples, [] {}, [&] { quarnell::bench::copyFile(prnPath, copyPath); },
                      [] { quarnell::renderPclJob(prnPath, pclPath, 'H', false, false); }));
    stream = quarnell::readAllBytes(pclPath);
    state.counters["sheets"] = static_cast<double>(std::count(stream.begin(), stream.end(), '\x0C'));
    state.counters["pcl_MB"] = static_cast<double>(stream.size()) / 1e6;
}

// Opening: the stream read and the index of its sides; drawing: the first and
// the last sheet at the preview's scale (a letter page about 900 pixels high).
void BM_PreviewFirstAndLast(benchmark::State& state) {
    if (stream.empty()) quarnell::renderPclJob(prnPath, pclPath, 'H', false, false);
    QImage image(700, 900, QImage::Format_RGB32);
    int sides = 0;
    report(state, quarnell::bench::sampleBeside(
                      kSamples, [] {}, [] { quarnell::bench::readOnce(pclPath); },
                      [&] {
                          quarnell::PclPreviewPages pages(quarnell::readAllBytes(pclPath));
                          sides = pages.count();
                          for (int index : {0, sides - 1}) {
                              QPainter painter(&image);
                              painter.setRenderHint(QPainter::TextAntialiasing);
                              const double scale = 900.0 / pages.paperSize(index).height();
                              painter.scale(scale, scale);
                              pages.draw(painter, index);
                          }
                      }));
    state.counters["sheets"] = sides;
}

void BM_PreviewOpenOnly(benchmark::State& state) {
    int sides = 0;
    report(state, quarnell::bench::sampleBeside(
                      kSamples, [] {}, [] { quarnell::bench::readOnce(pclPath); },
                      [&] {
                          const quarnell::PclSheets sheets(quarnell::readAllBytes(pclPath));
                          sides = sheets.sideCount();
                      }));
    state.counters["sheets"] = sides;
}

BENCHMARK(BM_RenderPcl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFirstAndLast)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewOpenOnly)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    temp = std::make_unique<quarnell::testing::TempFolder>("quarnell-preview");
    writePrintFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    temp.reset();
    return 0;
}
