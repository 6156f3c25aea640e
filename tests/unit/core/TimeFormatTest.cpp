/*
 * Pins down how times in seconds are split into fields, joined again, written as text and turned
 * into whole numbers. The tables lean on the edges: negative times, not-a-number and values too
 * large for the result must each give a defined value.
 */
#include "core/TimeFormat.h"

#include <gtest/gtest.h>
#include <limits>

namespace tavora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kIntMax = std::numeric_limits<int>::max();

struct SplitCase {
    double time;
    SplitTime expected;
};

// 4000.25 is 3600 + 6 * 60 + 40 + 0.25, hence 1, 6, 40 and 25 hundredths. At 1e12 the whole time
// is held, so the lower fields stand at their ends as well.
TEST(TimeFormat, SplitSecondsCutsEachField) {
    const SplitCase cases[] = {
        {0, {0, 0, 0, 0}},           {4000.25, {1, 6, 40, 25}},
        {59.99, {0, 0, 59, 99}},     {3599.5, {0, 59, 59, 50}},
        {90061.5, {25, 1, 1, 50}}, // hours go past 24
        {-5.5, {0, 0, 0, 0}},        {kNaN, {0, 0, 0, 0}},
        {1e12, {65535, 59, 59, 99}}, // held, never wrapped
    };
    for (const SplitCase& c : cases) {
        const SplitTime split = SplitSeconds(c.time);
        SCOPED_TRACE(c.time);
        EXPECT_EQ(split.hours, c.expected.hours);
        EXPECT_EQ(split.minutes, c.expected.minutes);
        EXPECT_EQ(split.seconds, c.expected.seconds);
        EXPECT_EQ(split.hundredths, c.expected.hundredths);
    }
}

TEST(TimeFormat, JoinSecondsUndoesSplit) {
    EXPECT_DOUBLE_EQ(JoinSeconds(0, 1, 2, 50), 62.5);
    EXPECT_DOUBLE_EQ(JoinSeconds(1, 6, 40, 25), 4000.25);
    EXPECT_DOUBLE_EQ(JoinSeconds(65535, 59, 59, 0), 65535.0 * 3600 + 3599);
}

// Rounding would turn 59.99 into a full minute. Hours take a third digit when needed: 360000 /
// 3600 = 100.
TEST(TimeFormat, FormatSecondsShowsWholeSecondsCutOff) {
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"},       {59.99, "00:00:59"}, {3599.5, "00:59:59"},  {3600, "01:00:00"},
        {4000.25, "01:06:40"}, {90061, "25:01:01"}, {360000, "100:00:00"}, {-1, "00:00:00"},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(FormatSeconds(time), QString::fromLatin1(text)) << time;
}

TEST(TimeFormat, TruncateSecondsCutsTowardZero) {
    const std::pair<double, int> cases[] = {
        {0, 0}, {2.999, 2}, {0.5, 0}, {-1.5, -1}, {kNaN, 0}, {1e20, kIntMax},
    };
    for (const auto& [time, whole] : cases)
        EXPECT_EQ(TruncateSeconds(time), whole) << time;
}

// Only exact halves go to the even neighbour; 2.5001 already rounds up to 3. 1e20 is held at the
// largest int, because converting a double beyond the range of int is undefined in C++.
TEST(TimeFormat, RoundSecondsHalfEvenGoesToEvenNeighbourOnHalves) {
    const std::pair<double, int> cases[] = {
        {2.5, 2},    {3.5, 4}, {0.5, 0},   {1.5, 2},  {2.4999, 2},
        {2.5001, 3}, {7, 7},   {-2.5, -2}, {kNaN, 0}, {1e20, kIntMax},
    };
    for (const auto& [time, whole] : cases)
        EXPECT_EQ(RoundSecondsHalfEven(time), whole) << time;
}

} // namespace
} // namespace tavora
