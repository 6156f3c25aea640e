/*
 * Checks that player options survive a trip through the registry and that bad or absent values
 * fall back one by one. The tests share a fixture whose registry object serves both to plant raw
 * values and to inspect what was saved. Values go in through Write or SaveOptions, and come out
 * through LoadOptions or direct reads of the key.
 */
#include "vcdplayer/Options.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace lindel;
using tavora::Registry;
using tavora::RegistryType;

namespace {

class OptionsTest : public ::testing::Test {
protected:
    // Runs before each test, so that values left by an earlier test cannot pass for defaults or
    // saved options.
    void SetUp() override { registry.DeleteKey("Software\\Tavora"); }

    void Write(const std::function<void(Registry&)>& write) {
        ASSERT_TRUE(registry.OpenKey(OptionKey, true));
        write(registry);
        registry.CloseKey();
    }

    Registry registry;
};

TEST_F(OptionsTest, MissingKeyGivesDefaultsAndIsNotCreated) {
    const PlayerOptions options = LoadOptions(registry);
    EXPECT_EQ(options.OpenStyle, 0);
    EXPECT_TRUE(options.AutoOpen);
    EXPECT_EQ(options.AutoManyFile, 2);
    EXPECT_EQ(options.CaptureFrom, 1);
    EXPECT_TRUE(options.CaptureShow);
    EXPECT_EQ(options.ScanSpeed, 15);
    // Loading must be a pure read: asking for options may not leave a key behind.
    EXPECT_FALSE(registry.KeyExists(OptionKey));
}

TEST_F(OptionsTest, SaveWritesSixDwordsThatLoadReadsBack) {
    // All six fields differ from the defaults the first test expects, so a field that was not
    // saved or not loaded breaks the final comparison.
    PlayerOptions saved;
    saved.OpenStyle = 1;
    saved.AutoOpen = false;
    saved.AutoManyFile = 0;
    saved.CaptureFrom = 0;
    saved.CaptureShow = false;
    saved.ScanSpeed = 360;
    SaveOptions(registry, saved);

    ASSERT_TRUE(registry.OpenKey(OptionKey, false));
    const QStringList names = registry.GetValueNames();
    EXPECT_EQ(names, QStringList({"AutoManyFile", "AutoOpen", "CaptureFrom", "CaptureShow",
                                  "OpenStyle", "ScanSpeed"}));
    for (const QString& name : names)
        EXPECT_EQ(registry.GetDataType(name), RegistryType::DWord) << name.toStdString();
    EXPECT_EQ(registry.ReadInteger("AutoOpen"), 0u);
    EXPECT_EQ(registry.ReadInteger("ScanSpeed"), 360u);
    registry.CloseKey();

    EXPECT_EQ(LoadOptions(registry), saved);
}

TEST_F(OptionsTest, WrongTypeOrMissingValueKeepsOnlyThatDefault) {
    Write([](Registry& r) {
        r.WriteString("OpenStyle", "2");              // not a DWORD
        r.WriteBinaryData("ScanSpeed", "\x05\0\0\0"); // not a DWORD either
        r.WriteInteger("AutoManyFile", 1);
        r.WriteInteger("CaptureFrom", 0);
        r.WriteInteger("CaptureShow", 0);
        // AutoOpen missing
    });
    const PlayerOptions options = LoadOptions(registry);
    EXPECT_EQ(options.OpenStyle, 0);
    EXPECT_EQ(options.ScanSpeed, 15);
    EXPECT_TRUE(options.AutoOpen);
    EXPECT_EQ(options.AutoManyFile, 1);
    EXPECT_EQ(options.CaptureFrom, 0);
    EXPECT_FALSE(options.CaptureShow);
}

TEST_F(OptionsTest, AnyNonZeroFlagReadsOnAndIsWrittenBackAsOne) {
    Write([](Registry& r) {
        r.WriteInteger("AutoOpen", 5);
        // As a signed number this is -1, so a flag test written as "greater than zero" or "equal
        // to one" would fail here.
        r.WriteInteger("CaptureShow", 0xFFFFFFFFu);
    });
    const PlayerOptions options = LoadOptions(registry);
    EXPECT_TRUE(options.AutoOpen);
    EXPECT_TRUE(options.CaptureShow);

    SaveOptions(registry, options);
    ASSERT_TRUE(registry.OpenKey(OptionKey, false));
    EXPECT_EQ(registry.ReadInteger("AutoOpen"), 1u);
    EXPECT_EQ(registry.ReadInteger("CaptureShow"), 1u);
}

} // namespace
