// The day file decoder. Input: the installation identification up to the
// first LF, then the bytes of "Data/Quarnell.DAT".
//
// Checked: the decoded text is exactly the blocks the file holds, up to the
// number the header promises, and each decodes byte for byte by the plain
// rule (each byte transformed; a marker byte and the three bytes after it,
// across blocks, become the identification's first four characters); a file
// holding fewer blocks than promised is reported cut short, with a message
// naming the file and both counts; every refusal names the day file.
#include "data/Decoder.h"
#include "fuzz/FuzzSupport.h"
#include "io/FileError.h"

#include <algorithm>
#include <string>
#include <vector>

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
    const std::string file(input.rest());
    const std::size_t held = file.size() / DayFileBlockSize;  // the header block included

    const FuzzFolder& folder = FuzzFolder::instance();
    folder.clear();
    folder.write("Quarnell.DAT", file);
    const std::string datPath = folder / "Quarnell.DAT";
    DecodedDay header;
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
    const std::size_t present = held - 1;
    check(header.headerOnly() == (present == 0 && header.blockCount > 0),
          "a file of only its header is seen");
    if (header.headerOnly()) {
        const std::vector<std::string> names = folder.entries();
        check(names == std::vector<std::string>{"Quarnell.DAT"},
              "a file of only its header writes no day text");
        return 0;
    }
    check(header.blocksDecoded == present && text.size() == present * DayFileBlockSize,
          "the day text is every whole block the file holds");
    const std::string message = dayFileMessage(datPath, header);
    check(message.empty() == header.agrees(), "a header that disagrees with the file is told", message);
    if (!header.agrees()) {
        check(message.find(datPath) != std::string::npos &&
                  message.find(std::to_string(present)) != std::string::npos &&
                  message.find(std::to_string(header.blockCount)) != std::string::npos,
              "the message names the file and both counts", message);
    }
    check(text == plainDecoding(file, present, id), "every block the file holds decodes by the marker rule");
    check(raceDateText(header.raceDay).size() >= 15, "the race date has its 15 characters");
    return 0;
}
