// The day file decoder. Input: the installation identification up to the
// first LF, then the bytes of "Data/Quarnell.DAT".
//
// Checked: a decoded text is whole 4096-byte blocks, never more than the
// header promises; every block the file holds decodes byte for byte by the
// plain rule (each byte transformed; a marker byte and the three bytes after
// it, across blocks, become the identification's first four characters);
// every refusal names the day file. A header that promises far more blocks
// than the file holds is cut down to a few more than it holds, so that one
// run never writes hundreds of megabytes.
#include "data/Decoder.h"
#include "fuzz/FuzzSupport.h"
#include "io/FileError.h"

#include <algorithm>
#include <string>

using namespace quarnell;
using namespace quarnell::fuzz;

namespace {

// The decoded text of blocks 1..count of `file` by the plain rule.
std::string plainDecoding(const std::string& file, std::size_t count, const std::string& id) {
    std::string out;
    unsigned run = 0;  // 0: no run; 1-4: the next identification character
    for (std::size_t i = DayFileBlockSize; i < (count + 1) * DayFileBlockSize; ++i) {
        const auto in = static_cast<std::uint8_t>(file[i]);
        if (in == 0xEF) run = 1;
        if (run == 0) {
            out += static_cast<char>(transformByte(in));
            continue;
        }
        out += run - 1 < id.size() ? id[run - 1] : '0';
        run = run == 4 ? 0 : run + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::string id(input.until('\n'));
    std::string file(input.rest());
    const std::size_t held = file.size() / DayFileBlockSize;  // the header block included
    if (held > 0) {
        const unsigned promised = static_cast<std::uint8_t>(file[0]) | static_cast<std::uint8_t>(file[1])
                                                                           << 8;
        if (promised > held + 2) {
            file[0] = static_cast<char>((held + 2) & 0xFF);
            file[1] = static_cast<char>((held + 2) >> 8);
        }
    }

    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    folder.write("Quarnell.DAT", file);
    const std::string datPath = folder / "Quarnell.DAT";
    DayFileHeader header;
    try {
        header = decodeDayFile(datPath, folder / "Quarnell.TXT", id);
    } catch (const FileError& error) {
        check(error.path() == datPath && std::string(error.what()).find(datPath) != std::string::npos,
              "a refused day file is named in the message", error.what());
        return 0;
    }
    check(held > 0, "a day file shorter than one block is refused");
    check(folder.read("Quarnell.DAT") == file, "the day file is only read");
    const std::string text = folder.read("Quarnell.TXT");
    check(text.size() % DayFileBlockSize == 0, "the day text is whole blocks");
    check(text.size() / DayFileBlockSize <= header.blockCount, "no more blocks than the header promises");
    const std::size_t present = std::min<std::size_t>(held - 1, header.blockCount);
    const std::size_t compared = std::min(present, text.size() / DayFileBlockSize);
    check(text.compare(0, compared * DayFileBlockSize, plainDecoding(file, compared, id)) == 0,
          "every block the file holds decodes by the marker rule");
    check(raceDateText(header.raceDay).size() >= 15, "the race date has its 15 characters");
    return 0;
}
