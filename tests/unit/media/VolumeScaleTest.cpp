/*
 * Converts hundredths of a decibel to a player volume, puts that volume through the player's cubic
 * gain curve and compares the result with the wanted amplitude. Settings run from -10000 to 0, and
 * one step beyond either end throws.
 */
#include "media/VolumeScale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using tavora::VolumeScale;

namespace {

// libmpv's default volume curve: gain = (volume / 100)^3.
double MpvGain(double mpvVolume) {
    return std::pow(mpvVolume / 100.0, 3);
}

} // namespace

// The console's volume table; each step must give the amplitude of its attenuation.
TEST(VolumeScale, GainMatchesTheAttenuationOfEveryVolumeStep) {
    struct Step {
        int hundredthsOfDecibel;
        double amplitude; // 10^(dB/20)
    };
    // -6000 is -60 dB, so 10^(-60/20) = 0.001, which the cubic curve reaches at volume 10.
    const Step steps[] = {{0, 1.0},          {-100, 0.891251},  {-200, 0.794328},
                          {-300, 0.707946},  {-400, 0.630957},  {-1000, 0.316228},
                          {-1300, 0.223872}, {-1500, 0.177828}, {-1800, 0.125893},
                          {-2200, 0.079433}, {-6000, 0.001}};
    for (const Step& step : steps)
        EXPECT_NEAR(MpvGain(VolumeScale::ToMpvVolume(step.hundredthsOfDecibel)), step.amplitude,
                    1e-6)
            << step.hundredthsOfDecibel;
}

TEST(VolumeScale, SilentIsZeroAndLouderSettingsAreLouder) {
    // The curve alone would put -10000 near volume 2.15, so exact silence is a case of its own.
    EXPECT_EQ(VolumeScale::ToMpvVolume(-10000), 0.0);
    EXPECT_DOUBLE_EQ(VolumeScale::ToMpvVolume(0), 100.0);
    EXPECT_GT(VolumeScale::ToMpvVolume(-9999), 0.0);
    EXPECT_LT(VolumeScale::ToMpvVolume(-2200), VolumeScale::ToMpvVolume(-1800));
}

TEST(VolumeScale, RefusesValuesOutsideTheRange) {
    EXPECT_THROW(VolumeScale::ToMpvVolume(1), std::out_of_range);
    EXPECT_THROW(VolumeScale::ToMpvVolume(-10001), std::out_of_range);
}
