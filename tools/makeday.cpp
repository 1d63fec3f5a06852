// quarnell-makeday: writes a sample day file for tests, demos and benchmarks.
//
//   quarnell-makeday OUT.DAT [--reports N] [--day D] [--seed S] [--text OUT.TXT] [--id ID]
//
// --text also writes the day text the way the program decodes it, with the
// identification ID (default 0000) in every identification line.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "io/FileError.h"
#include "io/TextFile.h"
#include "tools/sample/SampleDay.h"

namespace {

// The caller picks the stream: stdout for requested help, stderr after a bad command line.
void usage(std::FILE* to) {
    std::fputs(
        "usage: quarnell-makeday OUT.DAT [--reports N] [--day D] [--seed S] "
        "[--text OUT.TXT] [--id ID]\n"
        "  --reports N  number of reports, 1 to 5000 (default 40)\n"
        "  --day D      race day, days after Wed 28-Nov-1973, 0 to 65535 (default 19000)\n"
        "  --seed S     the same seed gives the same file (default 1)\n"
        "  --text FILE  also write the decoded day text\n"
        "  --id ID      identification written into the decoded text (default 0000)\n",
        to);
}

// The whole text must be a number: "12x" fails because parsing stops at the x, and an empty text,
// a sign or a leading space fails as well. Use value only after true, since a number above max has
// already been stored in it.
bool parseNumber(std::string_view text, unsigned long max, unsigned long& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value <= max;
}

}  // namespace

// Returns 0 on success or help, 1 when making or writing the files fails, and 2 for a bad command
// line.
int main(int argc, char** argv) {
    quarnell::SampleDayOptions options;
    std::string outPath;
    std::string textPath;
    std::string installationId = "0000";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that comes last has no value, matches none of the option branches and ends in
        // the error branch.
        const bool hasValue = i + 1 < argc;
        unsigned long value = 0;
        if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        }
        // parseNumber() checks just the upper limit, so 0 is refused here. A bad value makes the
        // condition false, and the error then names the option, not the value.
        if (arg == "--reports" && hasValue && parseNumber(argv[i + 1], 5000, value) && value > 0) {
            options.reports = static_cast<int>(value);
        } else if (arg == "--day" && hasValue && parseNumber(argv[i + 1], 65535, value)) {
            options.raceDay = static_cast<std::uint16_t>(value);
        } else if (arg == "--seed" && hasValue && parseNumber(argv[i + 1], 0xFFFFFFFFul, value)) {
            options.seed = static_cast<unsigned>(value);
        } else if (arg == "--text" && hasValue) {
            textPath = argv[i + 1];
        } else if (arg == "--id" && hasValue) {
            installationId = argv[i + 1];
        } else if (!arg.empty() && arg[0] != '-' && outPath.empty()) {
            outPath = std::string(arg);
            // The output path is a single argument, so this skips the extra step at the end of the
            // loop body.
            continue;
        } else {
            std::fprintf(stderr, "quarnell-makeday: unexpected or bad argument \"%s\"\n", argv[i]);
            usage(stderr);
            return 2;
        }
        // Steps over the value that the option has just used.
        ++i;
    }
    if (outPath.empty()) {
        usage(stderr);
        return 2;
    }
    try {
        // The day file's content is complete before anything is written, so a failure up to here
        // leaves the disk untouched. The text file comes second; if it fails, the day file is
        // already there.
        const std::string text = quarnell::makeSampleText(options);
        const std::string file = quarnell::encodeDayFile(text, options.raceDay);
        quarnell::writeAllBytesSafely(outPath, file);
        if (!textPath.empty()) {
            quarnell::writeAllBytesSafely(textPath, quarnell::expectedDecodedText(text, installationId));
        }
        // The header block is not counted: a file of 16384 bytes is 4 blocks and is reported as 3.
        std::printf("%s: %d reports, race day %u, %zu blocks of 4096 bytes\n", outPath.c_str(),
                    options.reports, static_cast<unsigned>(options.raceDay),
                    file.size() / quarnell::SampleBlockSize - 1);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarnell-makeday: %s\n", error.what());
        return 1;
    }
    return 0;
}
