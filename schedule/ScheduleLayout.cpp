/*
 * Chooses the fewest pages by trying one page, then two, then more, filling pages beyond the
 * optimum only where that saves a page.
 */
#include "schedule/ScheduleLayout.h"

#include <algorithm>

namespace quarnell {

namespace {
constexpr int kFewest = 32;
constexpr int kMost = 64;

int intoRange(int value) {
    return std::clamp(value, kFewest, kMost) / 4 * 4;
}
int roundUpTo4(int value) {
    return (value + 3) / 4 * 4;
}
}  // namespace

ScheduleLayout chooseScheduleLayout(std::uint16_t optimum, std::uint16_t maximum, std::uint16_t count) {
    const int most = intoRange(maximum);
    const int best = std::min(intoRange(optimum), most);
    const int n = count;
    if (n <= best) return {best, 1};
    if (n <= most) return {roundUpTo4(n), 1};
    if (n <= 2 * most) {
        // With optimum 32 and maximum 64, 70 lines round to 72 and give 36 a page.
        const int half = roundUpTo4(roundUpTo4(n) / 2);
        return {std::clamp(half, best, most), 2};
    }
    return {best, 3};
}

}  // namespace quarnell
