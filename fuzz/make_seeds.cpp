// quarnell-fuzz-seeds: writes the seed corpus of every fuzz target.
//
//   quarnell-fuzz-seeds OUTDIR SCHEDULE
//
// OUTDIR/<target>/<name> for each target; the inputs come from the sample-day
// generator (the same options always give the same bytes) and from the
// sample schedule SCHEDULE. Each seed is laid out as its target reads it: a
// few option bytes or lines first (see the target's file), then the data.
#include "data/ReportTag.h"
#include "tools/sample/SampleDay.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using quarnell::SampleDayOptions;
namespace fs = std::filesystem;

struct Report {
    std::string tag;
    std::vector<std::string> lines;  // without their CR LF

    std::string text(std::size_t maxLines = SIZE_MAX) const {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size() && i < maxLines; ++i) bytes += lines[i] + "\r\n";
        return bytes;
    }
};

struct SampleDay {
    std::string heading;  // the lines before the first report, CR LF each
    std::vector<Report> reports;

    // The heading and every report cut to maxLines lines, then Ctrl-Z.
    std::string text(std::size_t maxLines) const {
        std::string bytes = heading;
        for (const Report& r : reports) bytes += r.text(maxLines);
        return bytes + "\x1A";
    }
    const Report& first(char kind) const {
        for (const Report& r : reports)
            if (r.tag[0] == kind) return r;
        return reports.front();
    }
};

// The decoded day text of a sample day cut into its reports.
SampleDay sampleDay(int reports, unsigned seed) {
    SampleDayOptions options;
    options.reports = reports;
    options.seed = seed;
    const std::string text = quarnell::expectedDecodedText(quarnell::makeSampleText(options), "1234");
    SampleDay day;
    std::size_t start = 0;
    while (start < text.size() && text[start] != '\x1A') {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (auto tag = quarnell::reportTag(line)) day.reports.push_back({*tag, {}});
        if (day.reports.empty())
            day.heading += line + "\r\n";
        else
            day.reports.back().lines.push_back(line);
    }
    return day;
}

// The A report with its first odds entries scratched ("!" in character 2).
std::string scratched(const Report& report) {
    std::string bytes;
    int marked = 0;
    for (std::string line : report.lines) {
        if (line.size() == 80 && line[71] == '.' && line[76] == '.' && marked < 3 && ++marked % 2 == 1)
            line[1] = '!';
        bytes += line + "\r\n";
    }
    return bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read \"" + path + "\"");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Corpus {
public:
    explicit Corpus(std::string root) : root_(std::move(root)) {}
    void add(const std::string& target, const std::string& name, const std::string& bytes) const {
        fs::create_directories(root_ + "/" + target);
        std::ofstream out(root_ + "/" + target + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write seed " + target + "/" + name);
    }

private:
    std::string root_;
};

std::string le16(unsigned value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

void writeSeeds(const Corpus& corpus, const std::string& schedule) {
    const SampleDay day = sampleDay(8, 1);
    const SampleDay other = sampleDay(5, 7);
    const std::string compact = day.text(30);
    const Report& a = day.first('A');
    const Report& b = day.first('B');
    const Report& e = day.first('E');

    // decoder: the installation identification line, then the day file.
    SampleDayOptions options;
    const std::string smallText = other.text(20);
    corpus.add("decoder_fuzz", "compact", "1234\n" + quarnell::encodeDayFile(smallText, options.raceDay));
    const std::string cut = quarnell::encodeDayFile(compact, 19500);
    corpus.add("decoder_fuzz", "cut", "\n" + cut.substr(0, 3 * quarnell::SampleBlockSize));
    corpus.add("decoder_fuzz", "empty", "AB\n" + quarnell::encodeDayFile("", 0).substr(0, 4096));

    // split_join: the day text.
    corpus.add("split_join_fuzz", "compact", compact);
    corpus.add("split_join_fuzz", "repeated", other.text(12) + a.text(8));
    corpus.add("split_join_fuzz", "e-report", e.text());

    // index_trim: MaxPerfLines byte, ReportKinds line, TrackLetters line, the day text.
    corpus.add("index_trim_fuzz", "compact",
               "\x07"
               "AXEB\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\n" +
                   compact);
    corpus.add("index_trim_fuzz", "e-report",
               "\x02"
               "E\n@A\n" +
                   e.text() + day.first('X').text(20));

    // settings: the settings file.
    corpus.add("settings_fuzz", "defaults", "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n27\r\n");
    corpus.add("settings_fuzz", "chosen", "0000\r\nAX\r\n@K\r\n3A\r\n");
    corpus.add("settings_fuzz", "short", "0000\r\nAXEB\r\n");
    corpus.add("settings_fuzz", "long",
               std::string(40, 'L') + "\r\n?E\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZGGG\r\nb");

    // pages, pcl, canvas: one option byte, then the print file.
    corpus.add("pages_fuzz", "b-report", "\x00" + b.text());
    corpus.add("pages_fuzz", "e-report", "\x05" + e.text(200));
    corpus.add("pcl_fuzz", "b-report", "\x00" + b.text());
    corpus.add("pcl_fuzz", "a-report-legal", "\x0E" + a.text());
    corpus.add("canvas_fuzz", "b-report", "\x00" + b.text());
    corpus.add("canvas_fuzz", "a-report-landscape", "\x03" + a.text());

    // schedule: optimum, maximum (16-bit), 2-up byte, the checked tags, the schedule.
    corpus.add("schedule_fuzz", "sample", le16(32) + le16(64) + "\x01" + "A01Aqu E02Tam B03GPx\n" + schedule);
    corpus.add("schedule_fuzz", "narrow", le16(48) + le16(48) + "\x00" + "A01Pim\n" + schedule);

    // rescale: the report.
    corpus.add("rescale_fuzz", "a-report", scratched(a));
    corpus.add("rescale_fuzz", "b-report", scratched(b));

    // archive: the typed names (one a line) up to a NUL, then the archive file.
    corpus.add("archive_fuzz", "names", std::string("Tam.arc\nbad/name\n.hidden\n", 25) + '\0' + a.text(40));
    corpus.add("archive_fuzz", "plain", std::string("DAY1\n\0", 6) + compact);
    // Longer than the 64 KiB a text file is read in at a time.
    corpus.add("archive_fuzz", "long", std::string("\0", 1) + day.text(400));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: quarnell-fuzz-seeds OUTDIR SCHEDULE\n", stderr);
        return 2;
    }
    try {
        writeSeeds(Corpus(argv[1]), readFile(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarnell-fuzz-seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
