/*
 * Checks how the chosen panel is stored in the registry and read back. The settings key is deleted
 * before each test; ReadPanel returns the panel and sets its second argument to tell whether study
 * features are on.
 */
#include "classroom/Layout.h"

#include "core/Discovery.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace tavora;

namespace {

class PanelSettingTest : public ::testing::Test {
protected:
    void SetUp() override { registry.DeleteKey(SettingsKey); }
    Registry registry;
};

TEST_F(PanelSettingTest, MissingKeyGivesStandardWithoutStudyFeatures) {
    bool study = false;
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

// The panel falls back to Standard, yet study stays on because the key itself exists.
TEST_F(PanelSettingTest, PanelOfAnotherTypeCountsAsStandard) {
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    registry.WriteString("Panel", "2");
    bool study = false;
    EXPECT_EQ(Layout::ReadPanel(true, study), Layout::Standard);
    EXPECT_TRUE(study);
}

} // namespace
