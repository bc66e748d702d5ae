#pragma once

#include "gui/Font.h"
#include "plugin/PluginInfo.h"
#include "support/TestPlugin.h"

namespace velk::test {

/// A plain stereo effect on the framework's defaults. Derive from it to change what a test is about.
/// It is all in this header, so that the products of tests/products can use it too.
class TestPluginInfo : public PluginInfo {
public:
    /// The real text takes a second, to measure the clock.
    std::string getSystemInfo() const override { return "Test system"; }

    bool hasResources() const override { return false; }
    Category getCategory() const override { return Category::Other; }
    bool isSynth() const override { return false; }
    bool hasFeature(Feature feature) const override { return feature == Feature::MidiInput; }
    int getModuleCount() const override { return 1; }
    int getVoiceCount() const override { return 0; }
    int getSchedulerGranularity() const override { return 32; }
    KeyRange getKeyRange() const override { return {0, 127}; }
    const Font& getFont(int) const override { return font_; }
    void setFont(int, const Font& font) override { font_ = font; }

    std::vector<IOConfig> getIOConfigs() const override { return {{{PinKind::Stereo, 1}, {PinKind::Stereo, 1}}}; }
    IOConfig matchIOConfig(const IOConfig&) const override { return getIOConfigs().front(); }
    std::unique_ptr<Plugin> createPlugin(HostInterface* host, void* moduleHandle) const override {
        return std::make_unique<TestPlugin>(host, moduleHandle);
    }

private:
    Font font_;
};

}  // namespace velk::test
