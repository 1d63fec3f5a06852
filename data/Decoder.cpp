#include "data/Decoder.h"

#include "io/ByteStream.h"
#include "io/FileError.h"
#include "io/TextFile.h"
#include "io/ProgramFiles.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace quarnell {

namespace {
constexpr std::uint8_t kMarkerByte = 0xEF;  // decodes to 1: starts a run

using Block = std::array<std::uint8_t, DayFileBlockSize>;

constexpr std::array<std::uint8_t, 256> makeTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        table[b] = static_cast<std::uint8_t>(255u - (((b << 4) | (b >> 4)) & 255u));
    return table;
}
constexpr std::array<std::uint8_t, 256> kTable = makeTable();

// The marker rule across the whole file: a marker starts (or restarts) a run
// of four bytes replaced by the identification characters.
class BlockDecoder {
public:
    explicit BlockDecoder(const std::string& installationId) {
        for (std::size_t i = 0; i < id_.size(); ++i)
            id_[i] = i < installationId.size() ? installationId[i] : '0';
    }

    // Plain bytes go through the table in one pass; only the few marker runs
    // are then written over.
    void decode(const Block& in, char* out) {
        // The table's rule as arithmetic, which the compiler turns into vector code.
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] = static_cast<char>(~((in[i] << 4) | (in[i] >> 4)) & 255);
        std::size_t i = runFrom(in, out, 0);  // a run carried over from the block before
        while (i < in.size()) {
            const void* hit = std::memchr(in.data() + i, kMarkerByte, in.size() - i);
            if (hit == nullptr) break;
            i = runFrom(in, out, static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - in.data()));
        }
    }

private:
    // Writes the run from position i on (a marker there starts it afresh);
    // returns the position after the run, or i when no run is going on.
    std::size_t runFrom(const Block& in, char* out, std::size_t i) {
        for (; i < in.size(); ++i) {
            if (in[i] == kMarkerByte) runPos_ = 1;
            if (runPos_ == 0) break;
            out[i] = id_[runPos_ - 1];
            runPos_ = runPos_ == 4 ? 0 : runPos_ + 1;
        }
        return i;
    }

    std::array<char, 4> id_{};
    unsigned runPos_ = 0;  // 0: no run; 1-4: the next identification character
};

// The day file read many blocks at a time: one system call brings 64 blocks,
// not one.
class PieceSource : public ByteSource {
public:
    explicit PieceSource(std::unique_ptr<ByteSource> file)
        : file_(std::move(file)), piece_(64 * DayFileBlockSize) {}
    std::size_t read(char* buffer, std::size_t size) override {
        if (at_ == held_) {
            held_ = file_->read(piece_.data(), piece_.size());
            at_ = 0;
            if (held_ == 0) return 0;
        }
        const std::size_t n = std::min(size, held_ - at_);
        std::memcpy(buffer, piece_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::unique_ptr<ByteSource> file_;
    std::vector<char> piece_;
    std::size_t held_ = 0;  // bytes of the file in piece_
    std::size_t at_ = 0;    // the next of them to hand out
};

// Reads a whole block into `block`; false (block unchanged) at the end or when
// only a trailing piece shorter than a block is left.
bool readBlock(ByteSource& file, Block& block, Block& spare) {
    std::size_t n = 0;
    while (n < spare.size()) {
        const std::size_t got = file.read(reinterpret_cast<char*>(spare.data()) + n, spare.size() - n);
        if (got == 0) return false;
        n += got;
    }
    block = spare;  // one block copy; std::swap of arrays goes byte by byte
    return true;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Opens the day file (read only: a read-only day file decodes) and reads its
// header block into `block`.
std::unique_ptr<ByteSource> openDayFile(const std::string& datPath, Block& block, Block& spare,
                                        DayFileHeader& header) {
    std::unique_ptr<ByteSource> file = std::make_unique<PieceSource>(openFileSource(datPath));
    if (!readBlock(*file, block, spare))
        throwFileError("Cannot read", datPath, "the file is shorter than one block of 4096 bytes");
    header.blockCount = static_cast<std::uint16_t>(block[0] | (block[1] << 8));
    header.raceDay = static_cast<std::uint16_t>(block[2] | (block[3] << 8));
    return file;
}
}  // namespace

std::uint8_t transformByte(std::uint8_t b) {
    return kTable[b];
}

std::string raceDateText(std::uint16_t day) {
    static constexpr std::string_view kWeekdays = "Wed Thu Fri Sat Sun Mon Tue ";
    static constexpr std::string_view kMonths = "Jan-Feb-Mar-Apr-May-Jun-Jul-Aug-Sep-Oct-Nov-Dec-";
    // The classic conversion of a day count to year, month and day.
    const long x = (static_cast<long>(day) + 720896L) * 4 - 1;
    const long y = 4 * ((x % 146097) / 4) + 3;
    long year = 100 * (x / 146097) + y / 1461;
    const long z = 5 * ((y % 1461 + 4) / 4) - 3;
    long month = z / 153;
    const long dayOfMonth = (z % 153 + 5) / 5;
    if (month < 10) {
        month += 3;
    } else {
        month -= 9;
        year += 1;
    }
    std::string text;
    text.reserve(15);
    text += kWeekdays.substr(4 * static_cast<std::size_t>(day % 7), 4);
    text += static_cast<char>('0' + dayOfMonth / 10);
    text += static_cast<char>('0' + dayOfMonth % 10);
    text += '-';
    text += kMonths.substr(4 * static_cast<std::size_t>(month - 1), 4);
    text += std::to_string(year);
    return text;
}

DayFileHeader readDayFileHeader(const std::string& datPath) {
    Block block{};
    Block spare{};
    DayFileHeader header;
    const std::unique_ptr<ByteSource> file = openDayFile(datPath, block, spare, header);
    header.holdsBlocks = readBlock(*file, block, spare);
    return header;
}

DecodedDay decodeDayFile(const std::string& datPath, const std::string& txtPath,
                         const std::string& installationId, const DecodedText& decoded,
                         Durability durability) {
    Block block{};
    Block spare{};
    DecodedDay day;
    std::unique_ptr<ByteSource> file = openDayFile(datPath, block, spare, day);
    day.holdsBlocks = readBlock(*file, block, spare);
    // Only a header where blocks are promised: nothing to decode, and the day
    // text of before is not replaced by an empty one.
    if (day.headerOnly()) return day;

    SafeFileWriter out(txtPath, durability);
    BlockDecoder decoder(installationId);
    // Many blocks per write keep the writes large.
    constexpr std::size_t kBatch = 64;
    std::string buffer(kBatch * DayFileBlockSize, '\0');
    std::size_t filled = 0;
    // Every whole block the file holds is decoded, whatever the header counts:
    // a cut download gives the blocks that are there, a count too small
    // loses nothing.
    for (bool more = day.holdsBlocks; more; more = readBlock(*file, block, spare)) {
        decoder.decode(block, buffer.data() + filled * DayFileBlockSize);
        ++day.blocksDecoded;
        if (++filled == kBatch) {
            out.writeRaw(buffer);
            if (decoded) decoded(buffer);
            filled = 0;
        }
    }
    const std::string_view last(buffer.data(), filled * DayFileBlockSize);
    out.writeRaw(last);
    if (decoded && !last.empty()) decoded(last);
    out.commit();
    return day;
}

std::string dayFileMessage(const std::string& datPath, const DecodedDay& day) {
    const auto blocks = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " block" : " blocks"); };
    const std::string file = "The day file \"" + datPath + "\"";
    const std::string held = std::to_string(day.blocksDecoded);
    if (day.headerOnly())
        return file + " holds only its header, though the header counts " + blocks(day.blockCount) +
               ". The day text of before is kept; download the day file again.";
    if (day.cutShort())
        return file + " is cut short: it holds " + held + " of its " + blocks(day.blockCount) +
               ". Only the reports of those " + held +
               " are shown; download the day file again for the rest.";
    if (day.blocksDecoded > day.blockCount)
        return file + " counts " + blocks(day.blockCount) + " in its header but holds " + held + ": all " +
               held + " are decoded.";
    return {};
}

std::string findDayFile(const std::string& dataFolder) {
    // Ranked: a file before anything else at such a name, then the exact
    // name, then byte order.
    std::string best;
    auto rank = [&](const std::string& name) {
        return std::make_tuple(!fileExists(dataFolder + name), name != DayFileName, name);
    };
    for (const std::string& name : platform::listFolder(dataFolder)) {
        if (lowerCase(name) != lowerCase(DayFileName)) continue;
        if (best.empty() || rank(name) < rank(best)) best = name;
    }
    return best.empty() ? std::string() : dataFolder + best;
}

}  // namespace quarnell
