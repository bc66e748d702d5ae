/*
 * Gives the framework the equalizer's description object, through which it then gets the plug-in,
 * engine, editor and control manager. Each factory method returns a new object that the caller
 * owns. For channel layouts, one method lists the fixed ones and another turns a request into a
 * layout the equalizer takes.
 */
#include "eq/PluginInfo.h"

#include "eq/Engine.h"
#include "eq/Plugin.h"
#include "eq/editor/Controls.h"
#include "eq/editor/Editor.h"

std::unique_ptr<velk::PluginInfo> velk::createPluginInfo() {
    return std::make_unique<ZVK::PluginInfo>();
}

namespace ZVK {

using namespace velk;

namespace {

/// What a host gets that asks for neither one output nor two.
constexpr int kSurroundChannels = 8;

Font unsmoothed(const char* name, float size, float lineHeight = 0.0f) {
    return {name, size, FontStyle::Normal, FontWeight::Normal, Align::Unsmoothed, lineHeight};
}

IOPinConfig onePin(PinKind kind) {
    return {kind, 1};
}

}  // namespace

// Index 0 is the default font and the others answer to numbers 1 to 7, so the order matters:
// number 3 gives "uni 05_53" at size 11 with a line height of 9.
PluginInfo::PluginInfo()
    : fonts_{Font("Verdana", 10),       Font("Verdana", 10), unsmoothed("04b03", 8), unsmoothed("uni 05_53", 11, 9),
             unsmoothed("Verdana", 12), Font("Verdana", 9),  Font("Verdana", 10),    Font("Verdana", 11)} {}

std::vector<IOConfig> PluginInfo::getIOConfigs() const {
    return {{onePin(PinKind::Mono), onePin(PinKind::Mono)},
            {onePin(PinKind::Mono), onePin(PinKind::Stereo)},
            {onePin(PinKind::Stereo), onePin(PinKind::Stereo)}};
}

IOConfig PluginInfo::matchIOConfig(const IOConfig& requested) const {
    // Only a single input channel is kept as requested; any other count, zero included, becomes
    // one stereo pin.
    const IOPinConfig inputs = requested.getInputChannelCount() == 1 ? requested.getInputs() : onePin(PinKind::Stereo);
    // Two inputs and six outputs, for example, come back as a stereo input and eight outputs of
    // kind Mono.
    switch (requested.getOutputChannelCount()) {
    case 1: return {inputs, requested.getOutputs()};
    case 2: return {inputs, onePin(PinKind::Stereo)};
    default: return {inputs, IOPinConfig(PinKind::Mono, kSurroundChannels)};
    }
}

std::unique_ptr<velk::Plugin> PluginInfo::createPlugin(HostInterface* host, void* moduleHandle) const {
    return std::make_unique<ZVK::Plugin>(host, moduleHandle);
}

std::unique_ptr<velk::Engine> PluginInfo::createEngine(Module* module) const {
    return std::make_unique<ZVK::Engine>(module);
}

std::unique_ptr<velk::Editor> PluginInfo::createEditor(velk::Plugin* plugin, Module* module) const {
    return std::make_unique<ZVK::Editor>(plugin, module);
}

std::unique_ptr<ControlManager> PluginInfo::createControlManager(velk::Editor* editor) const {
    return std::make_unique<Controls>(editor);
}

}  // namespace ZVK
