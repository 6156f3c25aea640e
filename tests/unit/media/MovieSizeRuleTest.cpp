/*
 * Computes a picture size from a mode, a film size and a screen size, and checks it against exact
 * values for modes 0 to 4. An empty film gives an empty size, and modes on either side of that
 * range throw.
 */
#include "media/MovieSizeRule.h"

#include <gtest/gtest.h>
#include <stdexcept>

using tavora::MovieSizeRule;

TEST(MovieSizeRule, SizesOfTheFiveModes) {
    struct Case {
        int mode;
        QSize film;
        QSize screen;
        QSize expected;
    };
    // Modes 0 and 1 keep or double the film. Mode 3 takes a quarter of 786432 screen pixels:
    // 196608 at 4:3 is 512x384.
    const Case cases[] = {
        {0, {352, 240}, {1024, 768}, {352, 240}},
        {1, {352, 240}, {1024, 768}, {704, 480}},
        // 1024x768 / 16 = 49152 pixels at 4:3 -> 256x192.
        {2, {320, 240}, {1024, 768}, {256, 192}},
        {3, {320, 240}, {1024, 768}, {512, 384}},
        // Half of 800x600 = 240000 pixels at 4:3 -> 565.7 x 424.3.
        {4, {160, 120}, {800, 600}, {566, 424}},
        // A wide film keeps its proportions: 1920x1080 / 4 = 518400 pixels at 2:1 -> 1018.2 x
        // 509.1.
        {3, {200, 100}, {1920, 1080}, {1018, 509}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovieSizeRule::SizeFor(c.mode, c.film, c.screen), c.expected) << c.mode;
}

TEST(MovieSizeRule, NoPictureGivesNoSize) {
    // A default QSize is -1 by -1, which counts as empty.
    for (int mode = 0; mode <= 4; ++mode)
        EXPECT_TRUE(MovieSizeRule::SizeFor(mode, {}, {1024, 768}).isEmpty());
}

TEST(MovieSizeRule, RefusesUnknownModes) {
    EXPECT_THROW(MovieSizeRule::SizeFor(-1, {320, 240}, {1024, 768}), std::out_of_range);
    EXPECT_THROW(MovieSizeRule::SizeFor(5, {320, 240}, {1024, 768}), std::out_of_range);
}
