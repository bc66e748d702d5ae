#pragma once

#include "params/MidiMapper.h"
#include "products/gain/GainEngine.h"
#include "support/TestPlugin.h"
#include "support/TestPluginInfo.h"

namespace velk::test {

/// The parameters of Resources/Settings.xml, in the host's order.
enum GainParameter {
    kBypass,
    kCurrentProgram,
    kGain,
    kVoices,
    kShape,
    kPan,
    kZoom,
    kLeftLevel1,
    kLeftLevel2,
    kRightLevel1,
    kRightLevel2,
    kGainParameterCount,
};

class GainPlugin : public TestPlugin {
public:
    /// This MIDI status, with a parameter's host index, stands in for "MIDI learn" in the menu of its control.
    static constexpr std::uint8_t kLearnStatus = 0xC0;

    using TestPlugin::TestPlugin;

    void processMidiEvent(const MidiEvent& event) override {
        if (event.status == kLearnStatus) getMidiMapper()->learn(getHostParameter(event.data1), "a parameter");
        TestPlugin::processMidiEvent(event);
    }

private:
    void setupSettings(Settings& definition) override {
        definition.cloneSection("Band", 1);
        definition.cloneSection("Outputs", 1);
    }
};

/// A small stereo effect with a little of everything that the framework offers a host.
class GainInfo : public TestPluginInfo {
public:
    Category getCategory() const override { return Category::Dynamics; }

    std::unique_ptr<Plugin> createPlugin(HostInterface* host, void* moduleHandle) const override {
        return std::make_unique<GainPlugin>(host, moduleHandle);
    }

    std::unique_ptr<Engine> createEngine(Module* module) const override { return std::make_unique<GainEngine>(module); }
};

}  // namespace velk::test
