/*
 * Runs a print job along the normal path but keeps its result. prepareJob starts from the empty
 * canvas job of prepareCanvas and gives runPrintJob a spooler that copies the stream it is handed
 * into job.pcl, so the copy outlives the print files removed at the job's end. Whether the canvas
 * is kept as well then depends on the print mode.
 */
#include "print/PreparedJob.h"

#include "io/DraftFile.h"
#include "io/ProgramFiles.h"
#include "print/PrintModes.h"

namespace quarnell {

namespace {

// Keeps the bytes of the job it is handed instead of sending them.
class KeepingSpooler : public RawSpooler {
public:
    explicit KeepingSpooler(std::unique_ptr<SpillFile>& kept) : kept_(kept) {}
    SpoolResult spoolFile(const std::string& printerName, const std::string& path, DocumentFormat,
                          const std::atomic<bool>*) override {
        SpoolResult result;
        result.printer = printerName;
        try {
            const std::unique_ptr<ByteSource> source = openFileSource(path);
            std::unique_ptr<SpillFile> kept =
                SpillFile::create(draftFolder(), CanvasDraftPrefix, PclCopySuffix);
            std::string piece(kPieceSize, '\0');
            for (std::size_t got; (got = source->read(piece.data(), piece.size())) > 0;)
                kept->append(std::string_view(piece.data(), got));
            // Handed over only after the last piece, so a copy that fails part-way leaves job.pcl
            // as it was.
            kept_ = std::move(kept);
        } catch (const std::exception& error) {
            result.status = SpoolResult::Status::FileError;
            result.reason = error.what();
            result.file = path;
        }
        return result;
    }

private:
    static constexpr std::size_t kPieceSize = 64 * 1024;
    std::unique_ptr<SpillFile>& kept_;
};

}  // namespace

PreparedJob prepareCanvas(const CanvasPage& page) {
    PreparedJob job;
    job.canvas = std::make_unique<CanvasSheets>(page.width, page.height, page.dotsPerInch, page.orientation);
    return job;
}

PreparedJob prepareJob(const PrintRequest& request, const CanvasPage& page) {
    PreparedJob job = prepareCanvas(page);
    // The spooler holds a reference to job.pcl, so job must outlive it.
    KeepingSpooler spooler(job.pcl);
    UncountedEvents events;
    job.outcome = runPrintJob(request, *job.canvas, spooler, events);
    job.raw = isPclMode(request.printMode);
    if (job.raw) job.canvas.reset();
    return job;
}

}  // namespace quarnell
