#include "core/ScreenPlacement.h"

#include <gtest/gtest.h>

using namespace tavora;

namespace {

TEST(ScreenPlacementTest, WindowsAreKeptOnTheScreen) {
    const QSize screen(1280, 1024);
    const struct {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100}},  // already on the screen
        {{1000, 900, 400, 300}, {880, 724}}, // past the lower right corner
        {{-50, -20, 400, 300}, {0, 0}},      // past the upper left corner
        {{300, 200, 1500, 1100}, {0, 0}},    // larger than the screen
        {{1200, 10, 1500, 300}, {0, 10}},    // wider only
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptOnScreen(c.frame, screen), c.expected);
}

} // namespace
