#include "schedule/ScheduleLayout.h"

#include <gtest/gtest.h>

using namespace quarnell;

TEST(ScheduleLayout, Cases) {
    struct Case {
        std::uint16_t optimum, maximum, count;
        int lines, layoutCase;
    };
    const Case cases[] = {
        {32, 64, 30, 32, 1},          {32, 64, 32, 32, 1},  {32, 64, 50, 52, 1},
        {32, 64, 64, 64, 1},          {32, 64, 100, 52, 2}, {32, 64, 128, 64, 2},
        {32, 64, 130, 32, 3},         {48, 48, 70, 48, 2},  // R = 36 raised to the optimum
        {64, 40, 30, 40, 1},  // an optimum above the maximum acts as the maximum
        {70, 70, 60, 64, 1},  // 70 acts as 64
        {35, 35, 30, 32, 1},  // 35 acts as 32
        {46, 64, 45, 48, 1},  // 46 acts as 44: 45 lines round up to 48
        {46, 46, 40, 44, 1},          {46, 46, 80, 44, 2},  {0, 0, 65, 32, 3},
        {32, 64, 0, 32, 1},           {32, 64, 66, 36, 2},  // R = 68 / 2 = 34 -> 36
        {65535, 65535, 65535, 64, 3},
    };
    for (const Case& c : cases) {
        const ScheduleLayout layout = chooseScheduleLayout(c.optimum, c.maximum, c.count);
        EXPECT_EQ(layout.linesPerPage, c.lines) << c.optimum << "/" << c.maximum << " " << c.count;
        EXPECT_EQ(layout.layoutCase, c.layoutCase) << c.optimum << "/" << c.maximum << " " << c.count;
    }
}
