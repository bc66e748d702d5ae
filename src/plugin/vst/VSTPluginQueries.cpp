// The adapter's answers about parameters, programs, state, identity and pins. None of them is kept here.

#include "plugin/vst/VSTPlugin.h"

#include "core/Mission.h"
#include "core/Text.h"
#include "params/Parameter.h"
#include "plugin/Plugin.h"
#include "plugin/PluginInfo.h"
#include "plugin/vst/HostText.h"
#include "storage/Dictionary.h"

#include <algorithm>
#include <array>

namespace velk {
namespace {

// Abilities that every product has. The one for receiving MIDI depends on the product, so canDo()
// decides it apart from this list.
constexpr auto kAbilities = std::to_array<std::string_view>(
    {"plugAsChannelInsert", "plugAsSend", "receiveVstEvents", "reportConnectionChanges", "sizeWindow"});

void describePin(vst::VstPinProperties& properties, PinKind kind, const std::string& number) {
    const std::string label = Mission::getPluginInfo().getProductName() + " " + number;
    vst::copyToHost(label, std::data(properties.label), sizeof properties.label - 1);
    const bool isStereo = kind == PinKind::Stereo;
    // Assigned rather than added, so that no flag already in the host's record survives. The
    // stereo flag is then set or cleared on top.
    properties.flags = vst::PinFlag::Active;
    properties.flags.set(vst::PinFlag::Stereo, isStereo);
    properties.arrangementType = isStereo ? vst::SpeakerArrangement::Stereo : vst::SpeakerArrangement::Mono;
}

}  // namespace

// An index without a parameter is ignored. The value is taken as normalized, and Source::Host
// tells the parameter who made the change.
void VSTPlugin::setParameter(int index, float value) {
    if (Parameter* parameter = plugin_->getHostParameter(index)) parameter->setNormalized(value, Source::Host);
}

float VSTPlugin::getParameter(int index) const {
    const Parameter* parameter = plugin_->getHostParameter(index);
    // An unknown index reads as 0, which a caller cannot tell from a parameter that stands at 0.
    return parameter ? parameter->getNormalized() : 0.0f;
}

bool VSTPlugin::canParameterBeAutomated(int index) const {
    const Parameter* parameter = plugin_->getHostParameter(index);
    return parameter && parameter->testFlags(ParameterFlag::Automatable);
}

std::string VSTPlugin::getParameterName(int index) const {
    const Parameter* parameter = plugin_->getHostParameter(index);
    // Only the name is requested with a length limit. Unit and text are returned as the parameter
    // gives them.
    return parameter ? parameter->getDisplayName(vst::kParameterTextLength) : std::string();
}

std::string VSTPlugin::getParameterLabel(int index) const {
    const Parameter* parameter = plugin_->getHostParameter(index);
    return parameter ? parameter->getUnit() : std::string();
}

std::string VSTPlugin::getParameterDisplay(int index) const {
    const Parameter* parameter = plugin_->getHostParameter(index);
    return parameter ? parameter->getText() : std::string();
}

int VSTPlugin::getProgram() const {
    return plugin_->getCurrentProgramIndex();
}

void VSTPlugin::setProgram(int index) {
    plugin_->setCurrentProgram(index);
}

std::string VSTPlugin::getProgramName() const {
    return plugin_->getCurrentProgramName();
}

void VSTPlugin::setProgramName(std::string_view name) {
    plugin_->renameCurrentProgram(name);
    plugin_->setModified(true);  // So that the editor shows the new name.
}

std::string VSTPlugin::getProgramNameIndexed(int index) const {
    return plugin_->getProgramName(index);
}

// Prints one program or the plug-in's whole state as text. The host receives a view and not a
// copy, while the document ends with this call, so chunks_ has to hold the text that the returned
// span refers to.
std::span<char> VSTPlugin::getChunk(bool isProgram) {
    Dictionary document;
    isProgram ? plugin_->writeProgram(document) : plugin_->write(document);
    return chunks_.keep(document.print());
}

// The way back from getChunk(): the bytes go to the plug-in as text, and the same flag chooses
// between one program and the whole state.
bool VSTPlugin::setChunk(std::string_view bytes, bool isProgram) {
    return plugin_->readText(bytes, isProgram);
}

std::string VSTPlugin::getVendorString() const {
    return Mission::getPluginInfo().getVendor();
}

std::string VSTPlugin::getProductString() const {
    return Mission::getPluginInfo().getProductName();
}

int VSTPlugin::getVendorVersion() const {
    return Mission::getPluginInfo().getVendorVersion();
}

// Folds the product's categories into the fewer ones used here for the host: a filter and a pitch
// effect both become Effect, for example. A category without a case of its own is reported as
// Unknown, so a new one needs a case here to be told apart.
vst::VstPlugCategory VSTPlugin::getPlugCategory() const {
    using enum PluginInfo::Category;
    switch (Mission::getPluginInfo().getCategory()) {
    case Reverb:
    case Spatial: return vst::VstPlugCategory::RoomFx;
    case Dynamics:
    case Mastering: return vst::VstPlugCategory::Mastering;
    case Delay:
    case Distortion:
    case Equalizer:
    case Filter:
    case Modulation:
    case Pitch: return vst::VstPlugCategory::Effect;
    case Synthesizer:
    case Sampler: return vst::VstPlugCategory::Synth;
    default: return vst::VstPlugCategory::Unknown;
    }
}

vst::CanDo VSTPlugin::canDo(std::string_view ability) const {
    // The product's MIDI feature alone decides the first case. Other names must match an entry of
    // the list exactly, and whatever is not found there gets a plain No.
    const bool can = ability == kReceiveMidi ? Mission::getPluginInfo().hasFeature(PluginInfo::Feature::MidiInput)
                                             : std::ranges::find(kAbilities, ability) != kAbilities.end();
    return can ? vst::CanDo::Yes : vst::CanDo::No;
}

/// `index` counts pins.
bool VSTPlugin::getInputProperties(int index, vst::VstPinProperties& properties) const {
    // Without such a pin the host's record stays untouched, whereas getOutputProperties() marks it
    // as empty.
    if (!getIOConfig().getInputs().getPin(index)) return false;
    describePin(properties, PinKind::Stereo, toText(index));
    return true;
}

/// `index` counts channels.
bool VSTPlugin::getOutputProperties(int index, vst::VstPinProperties& properties) const {
    const IOPinConfig& outputs = getIOConfig().getOutputs();
    // Walks the pins and takes each one's channels off the index until it drops below zero, which
    // happens at the pin that holds the channel. With a stereo pin before a mono one, channels 0
    // and 1 both end at the first pin and are labelled "ST1". Channel 2 leaves 0 after the first
    // pin and -1 after the second, which gives "M2". A negative index never enters the loop.
    for (int position = 0; position < outputs.getPinCount() && index >= 0; ++position) {
        const IOPin& pin = *outputs.getPin(position);
        index -= pin.getChannelCount();
        if (index >= 0) continue;
        if (pin.getKind() == PinKind::Mono) describePin(properties, PinKind::Mono, "M" + toText(position + 1));
        if (pin.getKind() == PinKind::Stereo) describePin(properties, PinKind::Stereo, "ST" + toText(position + 1));
        return true;
    }
    // Reached for a negative channel and for one beyond the last pin.
    properties.flags = {};
    properties.arrangementType = vst::SpeakerArrangement::Empty;
    return false;
}

}  // namespace velk
