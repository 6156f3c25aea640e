#include "study/SubtitleLayout.h"

#include <gtest/gtest.h>

using namespace tavora;

namespace {

struct BandCase {
    int controlHeight;
    int clientWidth;
    int clientHeight;
    int panelHeight;
    bool chineseShown;
    BandGeometry expected;
};

class ChineseBandGeometryTest : public testing::TestWithParam<BandCase> {};

TEST_P(ChineseBandGeometryTest, FollowsControlAndPanel) {
    const BandCase& c = GetParam();
    EXPECT_EQ(ChineseBandGeometry(c.controlHeight, c.clientWidth, c.clientHeight, c.panelHeight,
                                  c.chineseShown),
              c.expected);
}

// Control 300 high with the Chinese sentence shown: 51 px high (300 × 0.17), its bottom 34 px
// (300 × 0.114, cut) above the panel. Masking only: 36 high (× 0.12), lifted 33 (× 0.113 = 33.9).
INSTANTIATE_TEST_SUITE_P(
    Table, ChineseBandGeometryTest,
    testing::Values(BandCase{300, 400, 388, 87, true, {30, 388 - 87 - 51 - 34, 340, 51}},
                    BandCase{300, 400, 388, 87, false, {30, 388 - 87 - 36 - 33, 340, 36}},
                    // English panel collapsed: the band sits on the bottom of the window.
                    BandCase{240, 352, 240, 0, true, {30, 240 - 40 - 27, 292, 40}},
                    BandCase{0, 60, 0, 0, false, {30, 0, 0, 0}}));

struct FontCase {
    double share; // window width as a share of the screen width
    int expected;
};

class SubtitleFontSizeTest : public testing::TestWithParam<FontCase> {};

TEST_P(SubtitleFontSizeTest, GrowsWithTheWindow) {
    constexpr int screen = 1000;
    EXPECT_EQ(SubtitleFontSize(static_cast<int>(GetParam().share * screen), screen),
              GetParam().expected);
}

// The limits themselves belong to the smaller size: only a wider window gets the next one.
INSTANTIATE_TEST_SUITE_P(Table, SubtitleFontSizeTest,
                         testing::Values(FontCase{1.0, 18}, FontCase{0.971, 18}, FontCase{0.97, 16},
                                         FontCase{0.96, 16}, FontCase{0.851, 16},
                                         FontCase{0.85, 14}, FontCase{0.651, 14},
                                         FontCase{0.65, 12}, FontCase{0.2, 12}));

TEST(SubtitleFontSize, ChineseIsTwoPointsLarger) {
    EXPECT_EQ(SubtitleFontSize(960, 1000) + ChineseFontStep, 18);
}

} // namespace
