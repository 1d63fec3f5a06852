// The preview of a 500-sheet PCL job: reading the stream file into its sheets
// (opening the preview) and drawing its first and last sheet onto an image the
// size of the preview window's sheet, beside reading the same stream file once
// with a 1 MiB buffer (its floor); and rendering the job to PCL, beside a
// read/write copy of the print file. Runs on Qt's offscreen platform.
// And the memory of a preview: the whole day of 400 and of 5000 reports
// previewed in a WIN and a PCL mode (the job prepared as the preview window
// prepares it, its first, middle and last side drawn, then every side saved
// as PDF), each in a process of its own (this program started again), whose
// largest resident set is peak_RSS_MB.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "io/ProgramFiles.h"
#include "print/PreparedJob.h"
#include "tools/sample/SampleDay.h"
#include "bench/LargeDay.h"
#include "io/TextFile.h"
#include "print/PclRenderer.h"
#include "preview/qt/PreviewPages.h"
#include "tests/support/TempFolder.h"

extern char** environ;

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

// --- the memory of a preview, in processes of their own ---

// Starts this program again with args and returns what it wrote.
std::string runSelf(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    const quarnell::bench::ChildRun run = quarnell::bench::runChild("/proc/self/exe", args, env);
    if (!run.succeeded) throw std::runtime_error("the preview run failed");
    return run.output;
}

// In the child: the day text of `reports` reports into path.
int writeDayText(int reports, const std::string& path) {
    quarnell::SampleDayOptions options;
    options.reports = reports;
    std::ofstream(path, std::ios::binary) << quarnell::makeSampleText(options);
    return 0;
}

// In the child: the preview of the file at viewPath in mode, as the window
// prepares and shows it, and saved as PDF; prints "sides <n> peak-kb <k>".
int previewAndSave(const std::string& viewPath, int mode, const std::string& folder) {
    quarnell::PrintRequest request;
    request.source = quarnell::PrintRequest::Source::CurrentView;
    request.viewPath = viewPath;
    request.printMode = mode;
    request.prnPath = folder + quarnell::PrintFile;
    request.pclPath = folder + quarnell::PclFile;
    quarnell::PreviewPaper paper;
    paper.layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                               QPageLayout::Point);
    quarnell::PreparedJob job = quarnell::prepareJob(request, quarnell::canvasPage(paper));
    if (job.outcome.status != quarnell::PrintOutcome::Status::Printed) return 1;
    const std::unique_ptr<quarnell::PreviewPages> pages =
        quarnell::previewPages(std::move(job), paper.layout);
    QImage image(700, 900, QImage::Format_RGB32);
    for (const int index : {0, pages->count() / 2, pages->count() - 1}) {
        QPainter painter(&image);
        const double scale = 900.0 / pages->paperSize(index).height();
        painter.scale(scale, scale);
        pages->draw(painter, index);
    }
    if (!quarnell::writePreviewPdf(*pages, QString::fromStdString(folder + "preview.pdf")).isEmpty())
        return 1;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("sides %d peak-kb %ld\n", pages->count(), usage.ru_maxrss);
    return 0;
}

// range(0): reports; range(1): the print mode.
void BM_PreviewMemory(benchmark::State& state) {
    const std::string view = temp->path() + "day.TXT";
    double peakMB = 0;
    int sides = 0;
    try {
        runSelf({"--write-day-text", std::to_string(state.range(0)), view});
        const std::string said =
            runSelf({"--preview-and-save", view, std::to_string(state.range(1)), temp->path()});
        if (std::sscanf(said.c_str(), "sides %d peak-kb %lf", &sides, &peakMB) != 2)
            throw std::runtime_error("the preview run said " + said);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) state.SetIterationTime(1);
    state.counters["sides"] = sides;
    state.counters["peak_RSS_MB"] = peakMB / 1024.0;
}

// First, while this process is small.
BENCHMARK(BM_PreviewMemory)->Apply(quarnell::bench::shortAndLongDayInBothKinds);
BENCHMARK(BM_RenderPcl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFirstAndLast)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewOpenOnly)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == "--write-day-text")
        return writeDayText(std::atoi(argv[2]), argv[3]);
    QGuiApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--preview-and-save")
        return previewAndSave(argv[2], std::atoi(argv[3]), argv[4]);
    temp = std::make_unique<quarnell::testing::TempFolder>("quarnell-preview");
    writePrintFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    temp.reset();
    return 0;
}
