#pragma once
// A printer object that keeps a canvas job instead of printing it: the canvas
// renderer and the schedule print draw on it exactly as on paper, the preview
// shows its sheets, and replay() later draws the very same calls on the real
// printer. The calls are kept, not drawn pages: written compactly to a
// temporary file of ours (io/SpillFile.h, made at the first call and removed
// with the object), with only where each sheet begins held in memory, so a
// job of any length takes the same memory; a sheet is read back only when it
// is shown.
//
// Units as for Printer: device pixels of the printable area, fonts in points.
#include "print/Printer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarnell {

class SpillFile;

class CanvasSheets : public Printer {
public:
    // The printable page of the destination in portrait, device pixels
    // (landscape swaps them), at dotsPerInch. The orientation starts as `start`
    // (the destination's, for a job that sets none).
    CanvasSheets(int portraitWidth, int portraitHeight, int dotsPerInch,
                 Orientation start = Orientation::Portrait);
    ~CanvasSheets() override;
    CanvasSheets(const CanvasSheets&) = delete;
    CanvasSheets& operator=(const CanvasSheets&) = delete;

    Orientation orientation() const override { return orientation_; }
    void setOrientation(Orientation orientation) override;
    int pageWidth() const override;
    int pageHeight() const override;
    int resolution() const override { return dotsPerInch_; }

    // Throws PrinterError when a document is already open (or, for the
    // others, when none is). Every call throws FileError when the temporary
    // file cannot be made or written.
    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    void setFont(const FontSpec& font) override;
    void textOut(int x, int y, const std::string& text) override;

    struct Text {
        int x = 0;
        int y = 0;
        std::string text;  // code page 437 bytes
        FontSpec font;
    };
    struct Sheet {
        Orientation orientation = Orientation::Portrait;
        int width = 0;  // printable area, device pixels
        int height = 0;
        std::vector<Text> texts;
    };

    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    // index in 0 .. sheetCount() - 1; throws std::out_of_range otherwise, and
    // FileError when the temporary file cannot be read.
    Sheet sheet(int index) const;
    // The orientation of sheet index, without reading the sheet.
    Orientation sheetOrientation(int index) const;
    int dotsPerInch() const { return dotsPerInch_; }
    int portraitWidth() const { return portraitWidth_; }
    int portraitHeight() const { return portraitHeight_; }

    // Makes on target, in order, every call this object received, as one
    // document (the orientation first); a document is ended when a call fails.
    // onSheet(k) runs before sheet k is drawn. Throws PrinterError.
    template <class OnSheet>
    void replay(Printer& target, OnSheet&& onSheet) const;
    void replay(Printer& target) const {
        replay(target, [](int) {});
    }

private:
    struct Call {
        enum class Kind : std::uint8_t { Orientation, BeginDoc, NewPage, EndDoc, Font, Text };
        Kind kind = Kind::BeginDoc;
        Orientation orientation = Orientation::Portrait;
        FontSpec font;
        Text text;
    };
    // Reads the recorded calls in order, from an offset of the file on.
    class CallReader {
    public:
        CallReader(const CanvasSheets& sheets, std::uint64_t from, std::uint64_t to);
        // The next call into call (its text's font is left alone); false at the end.
        bool next(Call& call);

    private:
        const char* take(std::size_t count);
        const CanvasSheets& sheets_;
        std::uint64_t next_;  // file offset of buffer_'s end
        std::uint64_t end_;
        std::string buffer_;
        std::size_t at_ = 0;
    };
    // Where a sheet begins: its BeginDoc or NewPage call in the file, the
    // font in force there (an index into fonts_) and its orientation.
    struct SheetStart {
        std::uint64_t offset = 0;
        std::uint32_t font = 0;
        Orientation orientation = Orientation::Portrait;
    };

    void record(Call::Kind kind, std::string_view payload = {});
    std::uint64_t recorded() const;
    std::uint32_t fontIndex(const FontSpec& font);
    void replayCall(Printer& target, const Call& call) const;

    int portraitWidth_;
    int portraitHeight_;
    int dotsPerInch_;
    Orientation orientation_ = Orientation::Portrait;
    FontSpec font_;
    bool inDoc_ = false;
    std::unique_ptr<SpillFile> calls_;  // made at the first call
    std::vector<SheetStart> sheets_;
    std::vector<FontSpec> fonts_;  // each font a sheet begins with, once
};

template <class OnSheet>
void CanvasSheets::replay(Printer& target, OnSheet&& onSheet) const {
    bool open = false;
    int sheet = 0;
    try {
        CallReader reader(*this, 0, recorded());
        Call call;
        while (reader.next(call)) {
            if (call.kind == Call::Kind::BeginDoc || call.kind == Call::Kind::NewPage) onSheet(sheet++);
            replayCall(target, call);
            if (call.kind == Call::Kind::BeginDoc) open = true;
            if (call.kind == Call::Kind::EndDoc) open = false;
        }
        if (open) target.endDoc();
    } catch (...) {
        if (open) {
            try {
                target.abortDoc();
            } catch (...) {
                // the first error is the one to report
            }
        }
        throw;
    }
}

}  // namespace quarnell
