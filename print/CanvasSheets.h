#pragma once
// A printer object that keeps a canvas job instead of printing it: the canvas
// renderer and the schedule print draw on it exactly as on paper, the preview
// shows its sheets, and replay() later draws the very same calls on the real
// printer. The calls are kept (a few bytes of text each), not drawn pages, so
// a long job stays small; a sheet is drawn only when it is shown.
//
// Units as for Printer: device pixels of the printable area, fonts in points.
#include "print/Printer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quarnell {

class CanvasSheets : public Printer {
public:
    // The printable page of the destination in portrait, device pixels
    // (landscape swaps them), at dotsPerInch. The orientation starts as `start`
    // (the destination's, for a job that sets none).
    CanvasSheets(int portraitWidth, int portraitHeight, int dotsPerInch,
                 Orientation start = Orientation::Portrait);

    Orientation orientation() const override { return orientation_; }
    void setOrientation(Orientation orientation) override;
    int pageWidth() const override;
    int pageHeight() const override;
    int resolution() const override { return dotsPerInch_; }

    // Throws PrinterError when a document is already open (or, for the
    // others, when none is).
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

    int sheetCount() const { return static_cast<int>(sheetStarts_.size()); }
    // index in 0 .. sheetCount() - 1; throws std::out_of_range otherwise.
    Sheet sheet(int index) const;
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
        enum class Kind { Orientation, BeginDoc, NewPage, EndDoc, Font, Text };
        explicit Call(Kind k) : kind(k) {}
        Kind kind;
        Orientation orientation = Orientation::Portrait;
        FontSpec font;
        Text text;
    };
    void replayCall(Printer& target, const Call& call) const;

    int portraitWidth_;
    int portraitHeight_;
    int dotsPerInch_;
    Orientation orientation_ = Orientation::Portrait;
    FontSpec font_;
    bool inDoc_ = false;
    std::vector<Call> calls_;
    std::vector<std::size_t> sheetStarts_;        // index of the call that begins each sheet
    std::vector<Orientation> sheetOrientations_;  // in force as each sheet begins
};

template <class OnSheet>
void CanvasSheets::replay(Printer& target, OnSheet&& onSheet) const {
    bool open = false;
    int sheet = 0;
    try {
        for (const Call& call : calls_) {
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
