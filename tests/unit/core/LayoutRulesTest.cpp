/*
 * Checks how a window frame is moved back onto the screen, and how the panel choice and study flag
 * come out of the registry. The panel tests share one settings key, so each starts by deleting it
 * and then writes only the state it needs.
 */
#include "core/Discovery.h"
#include "core/Layout.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace tavora;

namespace {

TEST(LayoutRulesTest, WindowsAreKeptOnTheScreen) {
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
    // Second row: 1000 + 400 passes 1280, so x becomes 1280 - 400 = 880. For a frame wider than
    // the screen that would be negative, and 0 is expected instead.
    for (const auto& c : cases)
        EXPECT_EQ(Layout::KeptOnScreen(c.frame, screen), c.expected);
}

class PanelSettingTest : public ::testing::Test {
protected:
    void SetUp() override { registry.DeleteKey(SettingsKey); }
    Registry registry;
};

TEST_F(PanelSettingTest, MissingKeyGivesStandardWithoutStudyFeatures) {
    bool study = false;
    // With no key, study comes out false although the mode passed in is true.
    EXPECT_EQ(Layout::ReadPanel(true, study), Layout::Standard);
    EXPECT_FALSE(study);
}

TEST_F(PanelSettingTest, StoredPanelIsReadBackAndStudyFollowsTheMode) {
    Layout::WritePanel(Layout::Basic);
    bool study = false;
    EXPECT_EQ(Layout::ReadPanel(true, study), Layout::Basic);
    EXPECT_TRUE(study);
    EXPECT_EQ(Layout::ReadPanel(false, study), Layout::Basic);
    EXPECT_FALSE(study);
}

TEST_F(PanelSettingTest, PanelOfAnotherTypeCountsAsStandard) {
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    // The key exists but Panel holds text, so the panel falls back to Standard while study still
    // follows the mode.
    registry.WriteString("Panel", "2");
    bool study = false;
    EXPECT_EQ(Layout::ReadPanel(true, study), Layout::Standard);
    EXPECT_TRUE(study);
}

} // namespace
