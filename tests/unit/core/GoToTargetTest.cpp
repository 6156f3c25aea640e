#include "core/GoToPos.h"

#include <gtest/gtest.h>

using namespace tavora;

namespace {

constexpr double ThreeHours = 3 * 3600;

TEST(GoToTarget, JoinsTheBoxesWithinTheFilm) {
    struct Case {
        const char* hours;
        const char* minutes;
        const char* seconds;
        double duration;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1", "2", "3", ThreeHours, 3723},
        // Typing 4 then 5 into an emptied minutes box: 0, then 4, then 45 minutes.
        {"0", "", "0", ThreeHours, 0},
        {"0", "4", "0", ThreeHours, 240},
        {"0", "45", "0", ThreeHours, 2700},
        // Not a number: the lowest value.
        {"x", "-", " ", ThreeHours, 0},
        {"0", "1", "ab", ThreeHours, 60},
        // The latest reachable time, and numbers beyond a box held at its end.
        {"2", "59", "59", ThreeHours, 10799},
        {"7", "99", "75", ThreeHours, 10799},
        // Beyond the film: no seek; exactly its end is reachable.
        {"0", "0", "4", 3.5, std::nullopt},
        {"0", "0", "3", 3.0, 3},
        {"0", "0", "0", 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoToTarget(c.hours, c.minutes, c.seconds, c.duration), c.expected)
            << c.hours << ":" << c.minutes << ":" << c.seconds;
}

} // namespace
