#include "preview/qt/PdfTextMap.h"

#include <algorithm>
#include <utility>

namespace quarnell {

namespace {

constexpr std::string_view kBegin = "beginbfrange";
constexpr std::string_view kEnd = "endbfrange";
constexpr std::string_view kTab = "<0009>";
constexpr std::string_view kSpace = "<0020>";
// A list of ranges is at most 100 lines of at most 256 characters each: one
// held back longer is no map of the writer's and passes on as it is.
constexpr std::size_t kLongestRanges = 1 << 20;

void replaceAll(std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t at = text.find(kTab, from); at != std::string::npos && at + kTab.size() <= to;
         at = text.find(kTab, at + kTab.size()))
        text.replace(at, kTab.size(), kSpace);
}

}  // namespace

void mapTabsToSpaces(std::string& ranges) {
    std::size_t start = 0;
    while (start < ranges.size()) {
        std::size_t end = ranges.find('\n', start);
        if (end == std::string::npos) end = ranges.size();
        // "<first> <last> [<char> <char> ...]": one character a glyph.
        const std::size_t bracket = ranges.find('[', start);
        if (bracket < end) {
            replaceAll(ranges, bracket, end);
        } else {
            // "<first> <last> <char>": a single glyph when first and last are one,
            // otherwise consecutive characters (never a tab's).
            const std::string_view line(ranges.data() + start, end - start);
            const std::size_t gap1 = line.find(' ');
            const std::size_t gap2 = gap1 == std::string_view::npos ? gap1 : line.find(' ', gap1 + 1);
            if (gap2 != std::string_view::npos &&
                line.substr(0, gap1) == line.substr(gap1 + 1, gap2 - gap1 - 1) &&
                line.substr(gap2 + 1) == kTab)
                ranges.replace(start + gap2 + 1, kTab.size(), kSpace);
        }
        start = end + 1;
    }
}

PdfTextMapFilter::PdfTextMapFilter(std::function<void(std::string_view)> out) : out_(std::move(out)) {}

void PdfTextMapFilter::write(std::string_view bytes) {
    held_.append(bytes);
    pass(false);
}

void PdfTextMapFilter::finish() {
    pass(true);
}

void PdfTextMapFilter::pass(bool last) {
    for (;;) {
        if (!inMap_) {
            const std::size_t begin = held_.find(kBegin);
            if (begin == std::string::npos) {
                // The tail may be the start of the next "beginbfrange".
                const std::size_t keep = last ? 0 : std::min(held_.size(), kBegin.size() - 1);
                if (held_.size() > keep) out_(std::string_view(held_).substr(0, held_.size() - keep));
                held_.erase(0, held_.size() - keep);
                return;
            }
            const std::size_t after = begin + kBegin.size();
            out_(std::string_view(held_).substr(0, after));
            held_.erase(0, after);
            inMap_ = true;
        }
        const std::size_t end = held_.find(kEnd);
        if (end == std::string::npos) {
            if (last || held_.size() > kLongestRanges) {
                if (!held_.empty()) out_(held_);
                held_.clear();
                inMap_ = false;
            }
            return;
        }
        std::string ranges = held_.substr(0, end);
        mapTabsToSpaces(ranges);
        out_(ranges);
        held_.erase(0, end);
        inMap_ = false;
    }
}

}  // namespace quarnell
