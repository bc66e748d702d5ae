/*
 * Checks what the plug-in description works out from a product's list of layouts, and the text
 * about the system.
 */
#include "plugin/PluginInfo.h"

#include "support/MissionTest.h"
#include "support/TestHost.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

struct ManyLayouts : TestPluginInfo {
    std::vector<IOConfig> getIOConfigs() const override {
        return {makeLayout(PinKind::Mono, PinKind::Stereo),
                {IOPinConfig(PinKind::Mono, 1), IOPinConfig(PinKind::Mono, 2)},
                makeLayout(PinKind::Surround51, PinKind::Mono)};
    }
};

TEST(PluginInfo, SummarisesTheProductsLayouts) {
    const ManyLayouts info;
    // Widest is taken for inputs and outputs apart: 5.1 comes from the third layout and stereo
    // from the first, a pair that no layout offers.
    EXPECT_EQ(info.getWidestIOConfig().getText(), "5.1/stereo");
    EXPECT_EQ(info.getMaxInputPins(), 1);
    EXPECT_EQ(info.getMaxOutputPins(), 2);
    EXPECT_TRUE(info.isIOConfigSupported(makeLayout(PinKind::Mono, PinKind::Stereo)));
    EXPECT_FALSE(info.isIOConfigSupported(makeLayout(PinKind::Stereo, PinKind::Stereo)));
}

TEST(PluginInfo, DescribesTheSystemInThreeLines) {
    // The qualified name calls the base version even if TestPluginInfo overrides it.
    const std::string text = TestPluginInfo().PluginInfo::getSystemInfo();
    EXPECT_THAT(text,
                testing::MatchesRegex("Build type: Release .*\nOperating system: Windows .*\nCPU: .*\\(x\\d+\\)\n"));
}

}  // namespace
}  // namespace velk::test
