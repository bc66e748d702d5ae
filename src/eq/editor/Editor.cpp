/*
 * Fits the skin to the host's channel counts, then keeps it in step with the settings. Setting up
 * clones the controls for each channel, ties the curves to the engine's bands, tunes in to the
 * parameters and draws the first view. From then on changes arrive in receive(): those that decide
 * the view go to viewTask_, which runs updateView(), and other edits made in the editor go to
 * onEdit(), which switches effects on and may mirror the edit to other channels. Release unties
 * the curves again.
 */
#include "eq/editor/Editor.h"

#include "controls/displays/ControlEQCurve.h"
#include "controls/displays/ControlFFTSpectrum.h"
#include "core/Log.h"
#include "core/System.h"
#include "eq/Engine.h"
#include "eq/Keys.h"
#include "eq/editor/ControlIds.h"
#include "params/Settings.h"
#include "plugin/HostInterface.h"
#include "plugin/Module.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <array>

namespace ZVK {

using namespace velk;

namespace {

// Indexed by band. The assertion below matters because attachCurves() reads it with at(), which
// throws past the end.
constexpr std::array kBandColors{Color::white, Color::red,  Color(1.0f, 0.6f, 0.0f), Color::yellow, Color::green,
                                 Color::blue,  Color::white};
static_assert(kBandColors.size() == ChannelStrip::kBandCount);
constexpr float kDimmed = 0.4f;

// Looked up once for each band of each output, unlike the dynamic keys, which exist once for each
// output, and the distortion keys, which are followed once for all.
constexpr std::array kBandKeys{Key::BandActive, Key::Frequency, Key::Gain,    Key::Q,
                               Key::EQCurve,    Key::Shelving,  Key::LPSlope, Key::HPSlope};
constexpr std::array kDynamicKeys{Key::DynamicEQEnabled, Key::DynamicEQAmount, Key::DynamicEQRate,
                                  Key::DynamicEQSmoothing, Key::DynamicEQThreshold};
constexpr std::array kDistortionKeys{Key::HarmDistAmount, Key::HarmDistWarmth, Key::HarmDistCutoff,
                                     Key::HarmDistPostEQ};
/// The parameters that decide what is shown, and what is dimmed.
constexpr std::array kViewKeys{
    Key::Bypass,       Key::ChannelMode,         Key::EditChannel,      Key::DisplayAllChannels,
    Key::ShowSpectrum, Key::SpectrumDisplayMode, Key::DynamicEQEnabled, Key::HarmDistEnabled};

ChannelMode getChannelMode(const Settings& settings) {
    return static_cast<ChannelMode>(settings.getLong(Key::ChannelMode));
}

// The next two take null for a control that the skin leaves out.

void show(Control* control, bool visible) {
    if (control) control->setVisible(visible);
}

// Sets the alpha only when it differs, so that calling this for every control at each view update
// costs little.
void dim(Control* control, bool dimmed) {
    const float alpha = dimmed ? kDimmed : 1.0f;
    if (control && control->getAlpha() != alpha) control->setAlpha(alpha);
}

}  // namespace

// The radio's owner must already have its engine. The cast is to a reference, so an engine of
// another class throws std::bad_cast instead of giving null.
Engine& getEngineOf(const Radio& radio) {
    return dynamic_cast<Engine&>(*radio.getOwner()->getEngine());
}

Editor::~Editor() {
    // Done here and not left to the base: receive() uses viewTask_, which is already destroyed
    // when the base destructor runs.
    tuneOutOfAll();
}

int Editor::getInputCount() const {
    return getPlugin()->getHostInterface()->getIOConfig().getInputChannelCount();
}

int Editor::getOutputCount() const {
    return getPlugin()->getHostInterface()->getIOConfig().getOutputChannelCount();
}

Settings* Editor::getOutput(int channel) const {
    return getSettings()->findSection(Key::Outputs, channel);
}

// Setting up

void Editor::initialize() {
    velk::Editor::initialize();
    // The clones have to exist before attachCurves() walks them and before updateView() shows one
    // channel and hides the rest.
    cloneForChannels(ControlId::InputMeter, Key::Inputs, getInputCount(), Arrangement::SideBySide);
    cloneForChannels(ControlId::OutputMeter, Key::Outputs, getOutputCount(), Arrangement::SideBySide);
    cloneForChannels(ControlId::ChannelPanel, Key::Outputs, getOutputCount(), Arrangement::Stacked);
    cloneForChannels(ControlId::Curves, Key::Outputs, getOutputCount(), Arrangement::Stacked);
    attachCurves();
    if (Settings* first = getOutput(0))
        first->setBool(Key::EditChannel, true, Source::Editor);
    else
        logLine(LogLevel::Error, "the settings have no Outputs group, and the editor shows no channel");
    // Exactly one of the two panels is shown; any count other than one takes the stereo panel.
    show(findControl(ControlId::MonoPanel), getOutputCount() == 1);
    show(findControl(ControlId::StereoPanel), getOutputCount() != 1);
    listen();
    updateView();
}

void Editor::cloneForChannels(std::string_view id, std::string_view section, int count, Arrangement arrangement) {
    // The skin's own control serves channel 0, and the clones start at channel 1. Without that
    // control there is nothing to clone, and the channels simply go without.
    Control* first = findControl(id);
    if (!first) return;
    first->setSettings(getSettings()->findSection(section, 0));
    for (int channel = 1; channel < count; ++channel) {
        Control* clone = cloneControl(first);
        if (!clone) {
            logLine(LogLevel::Error, "cannot clone %s, which lies in no container", std::string(id).c_str());
            return;
        }
        // The offset is counted from the first control, not from the previous clone: with a width
        // of 20, channel 2 moves by 40. Stacked clones stay on top of each other, and
        // showChannel() picks the visible one.
        if (arrangement == Arrangement::SideBySide) clone->moveBy({channel * first->getBounds().getWidth(), 0});
        clone->setSettings(getSettings()->findSection(section, channel));
    }
}

void Editor::attachCurves() {
    const Engine& engine = getEngineOf(*this);
    // Ends at the first channel without curves, so the clones made decide the count, and a skin
    // without curves skips the loop.
    for (int channel = 0; const Control* curves = findControl(ControlId::Curves, channel); ++channel) {
        for (int band = 0; band < engine.getBandCount(); ++band) {
            // Null both when the skin has no curve for this band and when the control is of
            // another class; the other bands are still attached.
            auto* curve = dynamic_cast<ControlEQCurve*>(curves->findChild(ControlId::Curve, band));
            if (!curve) continue;
            curve->setCurveColor(kBandColors.at(band));
            curve->setEQ(engine.getBand(channel, band));
        }
    }
}

void Editor::listen() {
    for (int channel = 0; channel < getOutputCount(); ++channel) {
        const Settings* output = getOutput(channel);
        if (!output) continue;
        for (int band = 0; band < ChannelStrip::kBandCount; ++band)
            for (const auto key : kBandKeys) tuneIn(output->findParameter(key, band));
        for (const auto key : kDynamicKeys) tuneIn(output->findParameter(key));
    }
    for (const auto key : kDistortionKeys) follow(key);
    for (const auto key : kViewKeys) follow(key);
}

void Editor::release() {
    std::vector<ControlEQCurve*> curves;
    if (const Control* root = getRootControl()) root->collectDescendants(curves);
    // Takes back what attachCurves() handed out, before the base releases the editor. It searches
    // the whole tree, so a curve is found wherever it lies.
    for (ControlEQCurve* curve : curves) curve->setEQ(nullptr);
    velk::Editor::release();
}

// The view

int Editor::getEditChannel() const {
    // Stereo ignores the EditChannel flags. In the other modes the lowest flagged output wins if
    // several are set, and channel 0 stands in when none is.
    if (getChannelMode(*getSettings()) == ChannelMode::Stereo) return 0;
    for (int channel = 0; channel < getOutputCount(); ++channel)
        if (const Settings* output = getOutput(channel); output && output->getBool(Key::EditChannel)) return channel;
    return 0;
}

void Editor::updateView() {
    updateChannelView();
    updateDimming();

    Control* spectrum = findControl(ControlId::Spectrum);
    show(spectrum, getSettings()->getBool(Key::ShowSpectrum));
    const Parameter* style = getSettings()->findParameter(Key::SpectrumDisplayMode);
    // Any text other than "Lines" gives bars.
    if (auto* display = dynamic_cast<ControlFFTSpectrum*>(spectrum); display && style)
        display->setDisplayMode(style->getText() == "Lines" ? SpectrumStyle::Lines : SpectrumStyle::Bars);
}

bool Editor::updateChannelView() {
    const ChannelMode mode = getChannelMode(*getSettings());
    // Leaves before anything is touched, so the previous channel stays shown. updateView() ignores
    // the result and still updates the dimming.
    if (mode == ChannelMode::MidSide && getInputCount() != 2) return false;

    const int edited = getEditChannel();
    // In Stereo mode the edited channel is always 0 and DisplayAllChannels has no effect, so only
    // the first curves are visible.
    const bool showAll = mode != ChannelMode::Stereo && getSettings()->getBool(Key::DisplayAllChannels);
    for (int channel = 0; channel < getOutputCount(); ++channel) showChannel(channel, channel == edited, showAll);
    return true;
}

void Editor::showChannel(int channel, bool edited, bool showAll) {
    show(findControl(ControlId::ChannelPanel, channel), edited);
    Control* curves = findControl(ControlId::Curves, channel);
    if (!curves) return;
    curves->setVisible(edited || showAll);
    curves->setEditable(edited);
    // The curves of all channels are stacked, so those not being edited must let clicks through to
    // the edited ones beneath them.
    curves->setFlags(ControlFlag::ClickThrough, !edited);
    curves->redraw();
    show(curves->findChild(ControlId::CurvesInfo), edited);
}

void Editor::updateDimming() {
    const bool bypassed = getSettings()->getBool(Key::Bypass);
    for (int channel = 0; channel < getOutputCount(); ++channel) {
        // The meter groups are looked up by channel too; where no such clone exists, dim() gets
        // null and does nothing.
        for (const auto id : {ControlId::Curves, ControlId::InputMeters, ControlId::OutputMeters})
            dim(findControl(id, channel), bypassed);
        const Settings* output = getOutput(channel);
        // Each panel follows its own channel's switch, whatever Bypass says.
        if (const Control* panel = findControl(ControlId::ChannelPanel, channel); panel && output)
            dim(panel->findChild(ControlId::DynamicEQ), !output->getBool(Key::DynamicEQEnabled));
    }
    dim(findControl(ControlId::Distortion), !getSettings()->getBool(Key::HarmDistEnabled));
}

// Edits

bool Editor::receive(const Message& message) {
    if (const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged)) {
        // Tested before the source, so view keys react to changes from anywhere and never reach
        // onEdit(). That lets the user switch Dynamic EQ off without onEdit() switching it on
        // again.
        if (std::ranges::count(kViewKeys, change->name) != 0) {
            viewTask_.post();
        } else if (change->source == Source::Editor) {
            if (auto* parameter = dynamic_cast<Parameter*>(change->sender)) onEdit(*parameter, change->value);
        }
    }
    return velk::Editor::receive(message);
}

void Editor::onEdit(const Parameter& parameter, float normalized) {
    // Whoever touches an effect's control wants to hear the effect.
    Settings& section = *parameter.getSettings();
    // Returns before mirroring: distortion is not set per output, so there are no twins to write
    // to.
    if (section.getName() == Key::HarmonicDistortion)
        return section.setBool(Key::HarmDistEnabled, true, Source::Editor);
    // Only this channel's switch is set here. The twins written by mirror() come back through
    // receive() as editor edits and switch on theirs.
    if (section.getName() == Key::DynamicEQ) section.setBool(Key::DynamicEQEnabled, true, Source::Editor);
    if (isMirrorWanted()) mirror(parameter, normalized);
}

bool Editor::isMirrorWanted() const {
    // The thread is tested first, so mirroring_, a plain bool, is read on the editor thread only.
    // While it is set, the changes that mirror() makes do not start another round.
    if (!isEditorThread() || mirroring_ || !System::isKeyDown(System::VirtualKey::Alt)) return false;
    // On a curve's handle, Alt means Q.
    const Control* held = getCapturedControl();
    return !held || !held->isDescendantOf(findControl(ControlId::Screen));
}

void Editor::mirror(const Parameter& parameter, float normalized) {
    const bool toAllBands = System::isKeyDown(System::VirtualKey::Shift);
    mirroring_ = true;
    for (int channel = 0; channel < getOutputCount(); ++channel) {
        for (int band = 0; band < ChannelStrip::kBandCount; ++band) {
            // Alt alone writes the same band of each channel; Shift adds the other bands. With two
            // outputs, an edit of band 3 reaches one twin, or with Shift 13, which is 2 times 7
            // less the edited one.
            if (!toAllBands && band != parameter.getCloneIndex()) continue;
            const Settings* output = getOutput(channel);
            Parameter* twin = output ? output->findParameter(parameter.getName(), band) : nullptr;
            // The edited parameter is passed over, as it already has the value. The source stays
            // Editor so that onEdit() sees the twin's change as well.
            if (twin && twin != &parameter) twin->setNormalized(normalized, Source::Editor);
        }
    }
    mirroring_ = false;
}

}  // namespace ZVK
