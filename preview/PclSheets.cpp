#include "preview/PclSheets.h"

#include "io/SpillFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace quarnell {

namespace {

constexpr char kEsc = '\x1B';
constexpr char kFormFeed = '\x0C';
constexpr double kLineFeed = 120;  // decipoints: 6 lines to the inch, the printer's default

bool isParameterized(char c) {
    return c >= '!' && c <= '/';
}
bool isGroup(char c) {
    return c >= '`' && c <= '~';
}
bool isTerminator(char c) {
    return c >= '@' && c <= '~';
}
bool isFinal(char c) {
    return c >= '@' && c <= '^';
}
char lower(char c) {
    return isFinal(c) ? static_cast<char>(c + 32) : c;
}

// One parameter of an escape sequence: ESC <parameterized> [group] value <letter>.
struct Parameter {
    char family = 0;  // the parameterized character, e.g. '&'
    char group = 0;   // e.g. 'l'; 0 when the sequence has none
    char letter = 0;  // lower case
    double value = 0;
    bool relative = false;  // the value carried a sign
};

// What ends a side, seen from the byte that does it.
enum class Ending { None, FormFeed, BeforeCommand };

class SideParser {
public:
    SideParser(const std::string& stream, const PclSetup& defaults, PclSheets::Cursor& cursor, PclSide* out)
        : s_(stream), defaults_(defaults), c_(cursor), out_(out) {}

    // Reads from the cursor to the end of one side. Returns false at the end
    // of the stream when nothing was put on the side.
    bool run() {
        const std::size_t size = s_.size();
        std::size_t& pos = c_.offset;
        while (pos < size) {
            const char byte = s_[pos];
            if (byte == kFormFeed) {
                ++pos;
                endSide(false);
                return true;
            }
            if (byte == kEsc) {
                const std::size_t start = pos;
                if (escape(pos) == Ending::BeforeCommand) {
                    pos = start;  // the command applies to the next side
                    endSide(true);
                    return true;
                }
                continue;
            }
            if (!printable(byte)) {
                if (!control(byte)) addMark(pos, pos + 1);
                ++pos;
                continue;
            }
            std::size_t end = pos + 1;
            while (end < size && printable(s_[end])) ++end;
            addText(pos, end);
            pos = end;
        }
        if (!content_) return false;
        endSide(false);
        return true;
    }

    int sheetOfSide() const { return sheetOfSide_; }

private:
    // A byte the font in force prints in a cell of its own. PC-8 prints the
    // faces, suits and arrows of 0x01 to 0x1F too, all but the control codes
    // 0x07 to 0x0F and ESC.
    bool printable(char byte) const {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x20) return true;
        if (b == 0x00 || (b >= 0x07 && b <= 0x0F) || b == 0x1B) return false;
        return c_.setup.font().pc8();
    }

    // Acts on a control byte as the printer does; false for one it does not
    // know. Moves never go left of the left edge.
    bool control(char byte) {
        const double cell = c_.setup.font().cellWidth();
        switch (byte) {
            case '\x00':  // NUL and BEL: nothing happens
            case '\x07': return true;
            case '\b': c_.x = std::max(0.0, c_.x - cell); return true;
            case '\t': {
                const double stop = 8 * cell;
                c_.x = (std::floor(c_.x / stop + 1e-6) + 1) * stop;
                return true;
            }
            case '\r': c_.x = 0; return true;
            case '\n': c_.y += kLineFeed; return true;
            case '\x0E': c_.setup.shiftedOut = true; return true;
            case '\x0F': c_.setup.shiftedOut = false; return true;
            default: return false;
        }
    }

    // Parses the escape sequence at pos and moves pos past it.
    Ending escape(std::size_t& pos) {
        const std::size_t start = pos;
        const std::size_t size = s_.size();
        if (pos + 1 >= size) {
            addMark(start, size);
            pos = size;
            return Ending::None;
        }
        const char second = s_[pos + 1];
        if (!isParameterized(second)) {
            if (second == 'E') {
                if (content_) return Ending::BeforeCommand;
                reset();
                pos += 2;
                return Ending::None;
            }
            const bool twoByte = second >= '0' && second <= '~';
            addMark(start, start + (twoByte ? 2 : 1));
            pos += twoByte ? 2 : 1;
            return Ending::None;
        }
        std::size_t i = pos + 2;
        char group = 0;
        if (i < size && isGroup(s_[i])) group = s_[i++];
        std::vector<Parameter> parameters;
        bool wellFormed = false;
        while (i < size) {
            Parameter p{second, group, 0, 0, false};
            const std::size_t valueStart = i;
            if (s_[i] == '+' || s_[i] == '-') {
                p.relative = true;
                ++i;
            }
            while (i < size && ((s_[i] >= '0' && s_[i] <= '9') || s_[i] == '.')) ++i;
            if (i >= size || !isTerminator(s_[i])) break;
            p.value = std::strtod(s_.substr(valueStart, i - valueStart).c_str(), nullptr);
            p.letter = lower(s_[i]);
            parameters.push_back(p);
            if (isFinal(s_[i++])) {
                wellFormed = true;
                break;
            }
        }
        pos = i;
        if (!wellFormed) {
            addMark(start, i);
            return Ending::None;
        }
        if (content_ && std::any_of(parameters.begin(), parameters.end(), startsNewPage))
            return Ending::BeforeCommand;
        bool known = true;
        for (const Parameter& p : parameters) known = apply(p) && known;
        if (!known) addMark(start, i);
        return Ending::None;
    }

    // Orientation, paper size and duplex close a page that has text on it.
    static bool startsNewPage(const Parameter& p) {
        return p.family == '&' && p.group == 'l' && (p.letter == 'o' || p.letter == 'a' || p.letter == 's');
    }

    // Applies a known command; false for one the reader does not interpret.
    bool apply(const Parameter& p) {
        PclSetup& setup = c_.setup;
        const int whole = static_cast<int>(std::lround(p.value));
        if (p.family == '&' && p.group == 'l' && !p.relative) {
            if (p.letter == 'o' && (whole == 0 || whole == 1)) {
                setup.landscape = whole == 1;
                return true;
            }
            if (p.letter == 'a' && (whole == 2 || whole == 3 || whole == 26)) {
                setup.paperSize = whole;
                return true;
            }
            if (p.letter == 's' && whole >= 0 && whole <= 2) {
                setup.duplex = whole;
                return true;
            }
            return false;
        }
        if (p.family == '&' && p.group == 'a' && (p.letter == 'v' || p.letter == 'h')) {
            double& axis = p.letter == 'v' ? c_.y : c_.x;
            axis = p.relative ? axis + p.value : p.value;
            if (axis < 0) axis = 0;
            return true;
        }
        const bool primary = p.family == '(';
        if ((primary || p.family == ')') && !p.relative) {
            PclFont& font = primary ? setup.primary : setup.secondary;
            if (p.group == 's') {
                switch (p.letter) {
                    case 'p': return whole == 0;  // fixed spacing; proportional is not drawn
                    case 'h':
                        if (p.value <= 0) return false;
                        font.pitch = p.value;
                        return true;
                    case 'v':
                        if (p.value <= 0) return false;
                        font.height = p.value;
                        return true;
                    case 'b': font.strokeWeight = whole; return true;
                    case 's':
                    case 't': return true;  // drawn in the one fixed-pitch face
                    default: return false;
                }
            }
            if (p.group == 0 && p.letter >= 'a' && p.letter <= 'z' && p.letter != 'x') {
                font.symbolSet = std::to_string(whole) + static_cast<char>(p.letter - 32);
                return true;
            }
        }
        return false;
    }

    void reset() {
        c_.setup = defaults_;
        c_.x = 0;
        c_.y = 0;
        if (c_.sidesOnSheet > 0) nextSheet();  // a reset starts a new sheet
    }

    void nextSheet() {
        ++c_.sheet;
        c_.back = false;
        c_.sidesOnSheet = 0;
    }

    void endSide(bool closedByCommand) {
        if (out_ != nullptr) {
            out_->sheet = c_.sheet;
            out_->back = c_.back;
            out_->setup = c_.setup;
        }
        sheetOfSide_ = c_.sheet;
        content_ = false;
        ++c_.sidesOnSheet;
        if (c_.setup.duplex != 0 && !c_.back && !closedByCommand) {
            c_.back = true;
        } else {
            nextSheet();
        }
        c_.x = 0;
        c_.y = 0;
    }

    void addMark(std::size_t from, std::size_t to) {
        content_ = true;
        if (out_ == nullptr) return;
        PclRun run = currentRun();
        run.mark = true;
        run.bytes.assign(s_, from, to - from);
        out_->runs.push_back(std::move(run));
    }

    void addText(std::size_t from, std::size_t to) {
        content_ = true;
        const std::size_t count = to - from;
        if (out_ != nullptr) {
            PclRun run = currentRun();
            PclRun* last = out_->runs.empty() ? nullptr : &out_->runs.back();
            if (last != nullptr && !last->mark && last->y == run.y && last->font == run.font &&
                std::lround(lastEndX_) == std::lround(c_.x)) {
                last->bytes.append(s_, from, count);
            } else {
                run.bytes.assign(s_, from, count);
                out_->runs.push_back(std::move(run));
            }
        }
        c_.x += static_cast<double>(count) * c_.setup.font().cellWidth();
        lastEndX_ = c_.x;
    }

    PclRun currentRun() const {
        PclRun run;
        run.x = static_cast<int>(std::lround(c_.x));
        run.y = static_cast<int>(std::lround(c_.y));
        run.font = c_.setup.font();
        return run;
    }

    const std::string& s_;
    const PclSetup& defaults_;
    PclSheets::Cursor& c_;
    PclSide* out_;
    bool content_ = false;
    double lastEndX_ = -1;
    int sheetOfSide_ = 0;
};

}  // namespace

PclPageGeometry pageGeometry(const PclSetup& setup) {
    PclPageGeometry g;
    switch (setup.paperSize) {
        case 3: g.width = 6120, g.height = 10080; break;  // 8.5 x 14 in
        case 26: g.width = 5953, g.height = 8419; break;  // 210 x 297 mm
        default: g.width = 6120, g.height = 7920; break;  // 8.5 x 11 in
    }
    if (setup.landscape) {
        std::swap(g.width, g.height);
        g.originX = 144;  // the logical page's offset is 0.2 in across a landscape page
    }
    return g;
}

std::string paperName(int paperSize) {
    switch (paperSize) {
        case 2: return "Letter";
        case 3: return "Legal";
        case 26: return "A4";
        default: return "size " + std::to_string(paperSize);
    }
}

namespace {

class MemoryBytes : public PclBytes {
public:
    explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::string read(std::uint64_t offset, std::size_t count) const override {
        return offset < bytes_.size() ? bytes_.substr(static_cast<std::size_t>(offset), count)
                                      : std::string();
    }

private:
    std::string bytes_;
};

class SpilledBytes : public PclBytes {
public:
    explicit SpilledBytes(std::unique_ptr<SpillFile> file) : file_(std::move(file)) {}
    std::uint64_t size() const override { return file_->size(); }
    std::string read(std::uint64_t offset, std::size_t count) const override {
        if (offset >= file_->size()) return {};
        return file_->read(offset,
                           static_cast<std::size_t>(std::min<std::uint64_t>(count, file_->size() - offset)));
    }

private:
    std::unique_ptr<SpillFile> file_;
};

}  // namespace

std::unique_ptr<PclBytes> spilledBytes(std::unique_ptr<SpillFile> file) {
    return std::make_unique<SpilledBytes>(std::move(file));
}

PclSheets::PclSheets(std::string stream, const PclSetup& defaults)
    : PclSheets(std::make_unique<MemoryBytes>(std::move(stream)), defaults) {}

PclSheets::PclSheets(std::unique_ptr<PclBytes> bytes, const PclSetup& defaults, std::size_t pieceSize)
    : bytes_(std::move(bytes)), defaults_(defaults), pieceSize_(std::max<std::size_t>(pieceSize, 1)) {
    Cursor cursor;
    cursor.setup = defaults_;
    Window window;
    while (true) {
        const Cursor start = cursor;
        int sheet = 0;
        if (!readSide(cursor, nullptr, window, pieceSize_, sheet)) break;
        starts_.push_back(compact(start));
        sheets_ = sheet + 1;
    }
}

PclSheets::Start PclSheets::compact(const Cursor& cursor) {
    // The last few set-ups only: a set-up seen long ago is kept again, so a
    // stream of ever new set-ups costs no search through all of them.
    const auto last =
        setups_.rbegin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(setups_.size(), 8));
    auto found = std::find(setups_.rbegin(), last, cursor.setup);
    if (found == last) {
        setups_.push_back(cursor.setup);
        found = setups_.rbegin();
    }
    const auto setup = static_cast<std::uint32_t>(setups_.rend() - found - 1);
    return {cursor.offset, cursor.x, cursor.y, setup, cursor.sheet, cursor.sidesOnSheet, cursor.back};
}

PclSheets::Cursor PclSheets::cursorAt(std::size_t index) const {
    const Start& start = starts_[index];
    Cursor cursor;
    cursor.offset = start.offset;
    cursor.setup = setups_[start.setup];
    cursor.x = start.x;
    cursor.y = start.y;
    cursor.sheet = start.sheet;
    cursor.back = start.back;
    cursor.sidesOnSheet = start.sidesOnSheet;
    return cursor;
}

// Reads one side from cursor (offsets in the whole stream) in window, which
// is read again from the cursor on where it does not hold the cursor. The
// parser never looks past the end of the bytes it is given without running
// into it, so a side that ends inside the window is the side the whole
// stream gives; one that runs into the window's end before the stream's is
// read again from its start, in a window twice as long when it began the
// window already.
bool PclSheets::readSide(Cursor& cursor, PclSide* out, Window& window, std::size_t want, int& sheet) const {
    const std::uint64_t size = bytes_->size();
    const PclSide empty = out != nullptr ? *out : PclSide{};
    for (;;) {
        if (cursor.offset < window.start || cursor.offset >= window.start + window.bytes.size()) {
            window.start = cursor.offset;
            window.bytes = bytes_->read(window.start, want);
        }
        Cursor local = cursor;
        local.offset -= static_cast<std::size_t>(window.start);
        SideParser parser(window.bytes, defaults_, local, out);
        const bool read = parser.run();
        if (window.start + window.bytes.size() < size && local.offset >= window.bytes.size()) {
            if (window.start == cursor.offset) want = std::max(want, window.bytes.size()) * 2;
            window.bytes.clear();
            if (out != nullptr) *out = empty;
            continue;
        }
        local.offset += static_cast<std::size_t>(window.start);
        cursor = local;
        sheet = parser.sheetOfSide();
        return read;
    }
}

PclSide PclSheets::side(int index) const {
    if (index < 0 || index >= sideCount()) throw std::out_of_range("no side " + std::to_string(index));
    const auto k = static_cast<std::size_t>(index);
    Cursor cursor = cursorAt(k);
    // The side and the command that may end it, in one piece as a rule.
    const std::uint64_t next = k + 1 < starts_.size() ? starts_[k + 1].offset : bytes_->size();
    const std::size_t want =
        std::min(pieceSize_, std::max<std::size_t>(4096, static_cast<std::size_t>(next - cursor.offset) * 2));
    PclSide side;
    side.index = index;
    Window window;
    int sheet = 0;
    readSide(cursor, &side, window, want, sheet);
    return side;
}

std::string PclSheets::stream() const {
    return bytes_->read(0, static_cast<std::size_t>(bytes_->size()));
}

}  // namespace quarnell
