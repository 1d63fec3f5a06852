#pragma once
// Reads a PCL 5 stream back into the sheets a printer would put out, for the
// preview and the PDF of the PCL modes: what they show is what the printer is
// sent, not a second layout.
//
// The reader knows the commands the PCL renderer writes: printer reset (ESC E),
// page orientation (ESC&l#O), page size (ESC&l#A: 2 letter, 3 legal, 26 A4),
// duplex (ESC&l#S), the primary and secondary fonts' spacing, pitch, height,
// style, stroke weight and typeface (ESC(s..., ESC)s...) and symbol sets
// (ESC(#<letter>, ESC)#<letter>), absolute and relative cursor positions in
// decipoints (ESC&a#V, ESC&a#H), text and the form feed.
//
// The control bytes move the cursor or change the font as the printer does:
// backspace (one cell left), tab (to the next stop, every 8 cells), carriage
// return (to the left edge), line feed (one line of 6 to the inch down),
// shift-out and shift-in (the secondary and the primary font); NUL and BEL do
// nothing. In the PC-8 symbol set the bytes 0x01 to 0x06, 0x10 to 0x1A and
// 0x1C to 0x1F are characters of their own (0x02 is a face), printed in their
// cells like any letter. Every other command or control byte (VT, say, or a
// low byte in another symbol set) becomes a mark on the sheet, with its bytes,
// so that nothing the printer is sent goes unseen.
//
// Units: positions are decipoints (1/720 inch), as the cursor commands give
// them: x from the left edge of the printer's logical page, y (the text's
// baseline) from the top margin. pageGeometry() places them on the paper.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarnell {

// A fixed-pitch font as the stream selects it. The printer scales its
// fixed-pitch face by the pitch: a cell is 720 / pitch decipoints wide and the
// face is 120 / pitch points tall, whatever height the stream asks for.
struct PclFont {
    double pitch = 10.0;   // characters per inch
    double height = 12.0;  // points, as the stream asked
    int strokeWeight = 0;  // 0 medium; above 0 bolder
    std::string symbolSet = "8U";
    double cellWidth() const { return 720.0 / pitch; }  // decipoints
    double pointSize() const { return 120.0 / pitch; }
    bool pc8() const { return symbolSet == "10U"; }  // code page 437
    bool operator==(const PclFont&) const = default;
};

// The page set-up and fonts in force, as the stream's commands left them. A
// reset returns to the printer's defaults (PclSheets' `defaults`: the
// member initialisers below, with the paper the printer is set up for).
struct PclSetup {
    bool landscape = false;
    int paperSize = 2;  // the page size command's value: 2 letter, 3 legal, 26 A4
    int duplex = 0;     // 0 simplex, 1 long-edge, 2 short-edge binding
    PclFont primary;
    PclFont secondary;
    bool shiftedOut = false;  // shift-out selected the secondary font, shift-in the primary
    const PclFont& font() const { return shiftedOut ? secondary : primary; }
    bool operator==(const PclSetup&) const = default;
};

// Text drawn from one cursor position on, one cell a byte, or a mark for bytes
// the reader does not interpret (mark: the command or control bytes as sent,
// drawn where the cursor stood; the cursor does not move).
struct PclRun {
    int x = 0;  // decipoints
    int y = 0;  // decipoints, the baseline
    std::string bytes;
    bool mark = false;
    PclFont font;  // in force, for text
    bool operator==(const PclRun&) const = default;
};

// One side of paper: a form feed (or a reset or set-up change after text, or
// the end of the stream after text) ends it.
struct PclSide {
    int index = 0;      // 0-based side of the job
    int sheet = 0;      // 0-based physical sheet: duplex puts two sides on one
    bool back = false;  // the back of a duplex sheet
    PclSetup setup;     // in force when the side was put out
    std::vector<PclRun> runs;
};

// The paper of a side and where the cursor's origin lies on it, decipoints.
struct PclPageGeometry {
    int width = 6120;  // of the paper as it is read (landscape: the long side across)
    int height = 7920;
    int originX = 180;  // the logical page's left edge from the paper's
    int originY = 360;  // the top margin from the paper's top edge
};
PclPageGeometry pageGeometry(const PclSetup& setup);
// "Letter", "Legal", "A4" or "size <n>".
std::string paperName(int paperSize);

// Where the bytes of a stream are read from: memory, or a file of ours.
class PclBytes {
public:
    virtual ~PclBytes() = default;
    virtual std::uint64_t size() const = 0;
    // The count bytes from offset on, fewer at the end. Throws FileError.
    virtual std::string read(std::uint64_t offset, std::size_t count) const = 0;
};

class SpillFile;
// The bytes of a stream kept in a temporary file of ours.
std::unique_ptr<PclBytes> spilledBytes(std::unique_ptr<SpillFile> file);

class PclSheets {
public:
    // Indexes the whole stream once (where each side begins and the set-up
    // there), reading it piece by piece; the text of a side is read only
    // when side() asks for it, so a long job opens at once and holds the same
    // memory however long it is (a stream in a file stays there).
    // defaults: the printer's set-up after a reset (its default paper, say).
    // pieceSize: how much is read at a time (a side longer than a piece takes
    // a longer one).
    static constexpr std::size_t DefaultPieceSize = 1 << 20;
    explicit PclSheets(std::string stream, const PclSetup& defaults = {});
    explicit PclSheets(std::unique_ptr<PclBytes> bytes, const PclSetup& defaults = {},
                       std::size_t pieceSize = DefaultPieceSize);

    int sideCount() const { return static_cast<int>(starts_.size()); }
    int sheetCount() const { return sheets_; }
    // index in 0 .. sideCount() - 1; throws std::out_of_range otherwise.
    PclSide side(int index) const;
    // The whole stream, read again.
    std::string stream() const;

    // The parser's position between sides; public for the reader's own use.
    struct Cursor {
        std::size_t offset = 0;
        PclSetup setup;
        double x = 0;  // decipoints
        double y = 0;
        int sheet = 0;
        bool back = false;
        int sidesOnSheet = 0;  // sides already put out on the current sheet
    };

private:
    // The bytes of the stream read into memory, from start on.
    struct Window {
        std::uint64_t start = 0;
        std::string bytes;
    };
    bool readSide(Cursor& cursor, PclSide* out, Window& window, std::size_t want, int& sheet) const;
    // Where a side begins, compactly: the cursor there with its set-up an
    // index into setups_ (a job uses a few), so the index of a long job stays
    // a few numbers a side.
    struct Start {
        std::size_t offset = 0;
        double x = 0;
        double y = 0;
        std::uint32_t setup = 0;
        int sheet = 0;
        int sidesOnSheet = 0;
        bool back = false;
    };
    Start compact(const Cursor& cursor);
    Cursor cursorAt(std::size_t index) const;

    std::unique_ptr<PclBytes> bytes_;
    PclSetup defaults_;
    std::size_t pieceSize_;
    std::vector<Start> starts_;
    std::vector<PclSetup> setups_;
    int sheets_ = 0;
};

}  // namespace quarnell
