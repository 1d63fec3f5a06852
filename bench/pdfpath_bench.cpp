// The driver path of a 500-page print file, each step timed beside a plain
// copy of the print file into a new file (the counter "ratio" is the step's
// time over the copy's):
//   PdfDocument   the canvas renderer drawing the PDF file of ours;
//   PdfHandOver   that, and the finished file sent through our CUPS spooler
//                 (what a WIN job does now);
//   QtHandOver    the same pages drawn on a native QPrinter of the queue, which
//                 Qt hands to CUPS itself inside QPainter::end() (the earlier
//                 way, for comparison).
// A private CUPS server with a file-backed queue takes the jobs; the timing
// ends when the server has the whole document (its filters run afterwards).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/LargeDay.h"
#include "io/TextFile.h"
#include "print/CanvasRenderer.h"
#include "print/cups/CupsSpooler.h"
#include "print/qt/QtPrinter.h"
#include "tests/support/CupsServer.h"
#include "ui/qt/Cp437.h"

namespace {

using quarnell::bench::plainCopy;

constexpr int Pages = 500;
constexpr int LinesPerPage = 80;
constexpr const char* Queue = "bench";

std::string folder;  // "…/", the print file and the copies
std::string prnPath;

// A print file of Pages pages in blocks of ten report-like lines.
void writePrintFile() {
    std::ofstream out(prnPath, std::ios::binary);
    for (int page = 1; page <= Pages; ++page) {
        for (int line = 1; line <= LinesPerPage; ++line) {
            if (line % 11 == 0) {
                out << "\r\n";
                continue;
            }
            out << "  " << page << "-" << line
                << "  Tampa Bay Downs  6f  1:11.2  3yo  Clm 12500   88  91  84   7  3 2 1   L  121\r\n";
        }
        if (page < Pages) out << '\f';
    }
}

std::uintmax_t copyPrintFile() {
    return plainCopy(prnPath, folder + "copy.bin");
}

// The canvas on a native QPrinter of the queue: Qt's own CUPS hand-over.
class NativePrinter : public quarnell::Printer {
public:
    NativePrinter() : printer_(QPrinter::HighResolution) {
        printer_.setPrinterName(QString::fromLatin1(Queue));
    }
    quarnell::Orientation orientation() const override { return quarnell::Orientation::Portrait; }
    void setOrientation(quarnell::Orientation) override {}
    int pageWidth() const override {
        return printer_.pageLayout().paintRectPixels(printer_.resolution()).width();
    }
    int pageHeight() const override {
        return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
    }
    void beginDoc() override { painter_.begin(&printer_); }
    void newPage() override { printer_.newPage(); }
    void endDoc() override { painter_.end(); }
    void setFont(const quarnell::FontSpec& spec) override {
        QFont font(QString::fromStdString(spec.name));
        font.setPointSize(spec.sizePoints);
        font.setBold(spec.bold);
        font.setStyleHint(QFont::TypeWriter);
        painter_.setFont(font);
    }
    void textOut(int x, int y, const std::string& text) override {
        painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), quarnell::fromCp437(text));
    }

private:
    QPrinter printer_;
    QPainter painter_;
};

void countPages(benchmark::State& state, double bytes) {
    state.counters["pages"] = Pages;
    state.counters["print_MB"] = bytes / 1e6 / static_cast<double>(state.iterations());
}

void BM_PdfDocument(benchmark::State& state) {
    const std::string pdf = folder + "document.pdf";
    quarnell::QtPrinter printer(QString::fromStdString(pdf));
    bool legal = false;
    const double bytes = quarnell::bench::measureBeside(
        state, copyPrintFile, [&] { quarnell::printOnCanvas(printer, prnPath, 'J', legal); });
    countPages(state, bytes);
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
}

void BM_PdfHandOver(benchmark::State& state) {
    quarnell::QtPrinter printer;
    printer.setPrinterIndex(0);
    quarnell::CupsSpooler spooler;
    bool legal = false;
    const double bytes = quarnell::bench::measureBeside(state, copyPrintFile, [&] {
        quarnell::printOnCanvas(printer, prnPath, 'J', legal);
        const quarnell::SpoolResult sent =
            spooler.spoolFile(Queue, printer.deliveryFile(), quarnell::DocumentFormat::Pdf);
        std::filesystem::remove(printer.deliveryFile());
        if (!sent.ok()) state.SkipWithError("the spooler failed");
    });
    countPages(state, bytes);
}

void BM_QtHandOver(benchmark::State& state) {
    NativePrinter printer;
    bool legal = false;
    const double bytes = quarnell::bench::measureBeside(
        state, copyPrintFile, [&] { quarnell::printOnCanvas(printer, prnPath, 'J', legal); });
    countPages(state, bytes);
}

BENCHMARK(BM_PdfDocument)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfHandOver)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtHandOver)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The private server first: Qt's CUPS plugin asks it for the printers.
    quarnell::test::CupsServer server;
    server.addQueue(Queue);
    folder = server.folder() + "/";
    prnPath = folder + quarnell::PrintFile;
    writePrintFile();
    setenv("TMPDIR", server.folder().c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
