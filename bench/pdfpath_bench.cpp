// The driver path of a 500-page print file, each step timed beside its floor,
// Qt writing a PDF file of the same number of pages holding the same lines as
// plain text in the same font (several samples, minimum and median):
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
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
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

// The floor: Qt's PDF writer given the print file's pages as plain text, one
// drawText per line at the renderer's line step, in the renderer's font.
void plainTextPdf() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder + "plain.pdf"));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter painter(&printer);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(9);
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    painter.setFont(font);
    const int ascent = painter.fontMetrics().ascent();
    const int step = std::min(120, painter.viewport().height() / LinesPerPage);
    std::ifstream in(prnPath, std::ios::binary);
    std::string line;
    int y = 0;
    while (std::getline(in, line, '\n')) {
        if (!line.empty() && line.front() == '\f') {
            printer.newPage();
            y = 0;
            line.erase(0, 1);
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        painter.drawText(QPoint(0, y + ascent),
                         QString::fromLatin1(line.data(), static_cast<int>(line.size())));
        y += step;
    }
}

constexpr int kSamples = 5;

// Times op beside the plain-text PDF floor and reports both.
template <typename Op>
void besideFloor(benchmark::State& state, Op op) {
    const quarnell::bench::BesideTimes t = quarnell::bench::sampleBeside(
        kSamples, [] {}, plainTextPdf, op);
    for (auto _ : state) state.SetIterationTime(quarnell::bench::median(t.op));
    quarnell::bench::reportBeside(state, t, 0);
    state.counters["pages"] = Pages;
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

void BM_PdfDocument(benchmark::State& state) {
    const std::string pdf = folder + "document.pdf";
    quarnell::QtPrinter printer(QString::fromStdString(pdf));
    bool legal = false;
    besideFloor(state, [&] { quarnell::printOnCanvas(printer, prnPath, 'J', legal); });
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
    state.counters["floor_pdf_MB"] =
        static_cast<double>(std::filesystem::file_size(folder + "plain.pdf")) / 1e6;
}

void BM_PdfHandOver(benchmark::State& state) {
    quarnell::QtPrinter printer;
    printer.setPrinterIndex(0);
    quarnell::CupsSpooler spooler;
    bool legal = false;
    besideFloor(state, [&] {
        quarnell::printOnCanvas(printer, prnPath, 'J', legal);
        const quarnell::SpoolResult sent =
            spooler.spoolFile(Queue, printer.deliveryFile(), quarnell::DocumentFormat::Pdf);
        std::filesystem::remove(printer.deliveryFile());
        if (!sent.ok()) state.SkipWithError("the spooler failed");
    });
}

void BM_QtHandOver(benchmark::State& state) {
    NativePrinter printer;
    bool legal = false;
    besideFloor(state, [&] { quarnell::printOnCanvas(printer, prnPath, 'J', legal); });
}

BENCHMARK(BM_PdfDocument)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfHandOver)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtHandOver)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
