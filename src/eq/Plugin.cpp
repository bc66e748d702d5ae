#include "eq/Plugin.h"

#include "core/FourCC.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "eq/Engine.h"
#include "eq/Keys.h"
#include "eq/SelfTest.h"
#include "params/Settings.h"
#include "plugin/HostInterface.h"
#include "plugin/Module.h"

namespace ZVK {

using namespace velk;

Plugin::~Plugin() {
    if (Mission::getInstance().isStarted()) Mission::getInstance().signOut(*this);
}

void Plugin::initialize() {
    logLine(LogLevel::Trace, "initializing plugin");
    logFFTSelfTest();
    velk::Plugin::initialize();
    Mission::getInstance().signIn(*this);
    markInitialized();
    // The sections have let the default preset pass without rebuilding their responses for each value; they rebuild
    // only once the plug-in is marked initialized, so this comes after that.
    if (auto* engine = dynamic_cast<ZVK::Engine*>(getFirstModule()->getEngine())) engine->update();
}

std::uint32_t Plugin::getUniqueID() const {
    return getHostInterface()->getIOConfig().getOutputChannelCount() == 1 ? fourCC("ZVK1") : fourCC("ZVK2");
}

void Plugin::setupSettings(Settings& definition) {
    const auto multiply = [&](std::string_view section, int count) {
        if (count > 1) definition.cloneSection(section, count - 1);
    };
    const IOConfig& layout = getHostInterface()->getIOConfig();
    multiply(Key::EQBand, ChannelStrip::kBandCount);  // First, so that each output is cloned with all its bands.
    multiply(Key::Inputs, layout.getInputChannelCount());
    multiply(Key::Outputs, layout.getOutputChannelCount());
}

}  // namespace ZVK
