/*
 * Checks that scanning gets faster and takes larger steps as ticks add up, and that a reset brings
 * back the first values.
 */
#include "core/ScanAcceleration.h"

#include <gtest/gtest.h>

namespace tavora {
namespace {

TEST(ScanAcceleration, SpeedsUpWithTheTicksAndStartsOverOnReset) {
    const struct {
        int ticks, interval, step;
    } expected[] = {{0, 200, 1}, {2, 200, 1}, {3, 100, 1},  {4, 100, 1},
                    {5, 50, 3},  {9, 50, 3},  {10, 10, 10}, {40, 10, 10}};
    ScanAcceleration scan;
    for (const auto& e : expected) {
        // One object runs through the whole table, so tick counts must rise from row to row.
        while (scan.Ticks() < e.ticks)
            scan.Tick();
        EXPECT_EQ(scan.Interval(), e.interval) << "after " << e.ticks << " ticks";
        EXPECT_EQ(scan.Step(), e.step) << "after " << e.ticks << " ticks";
    }
    scan.Reset();
    EXPECT_EQ(scan.Ticks(), 0);
    EXPECT_EQ(scan.Interval(), ScanAcceleration::FirstInterval);
    EXPECT_EQ(scan.Step(), 1);
}

} // namespace
} // namespace tavora
