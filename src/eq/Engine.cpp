#include "eq/Engine.h"

#include "core/Log.h"
#include "core/System.h"
#include "core/simd/Loops.h"
#include "eq/Keys.h"
#include "eq/editor/Editor.h"
#include "params/Settings.h"
#include "plugin/HostInterface.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <cmath>

namespace ZVK {

using namespace velk;

namespace {

constexpr FourCC kAutoGainTag = fourCC("ZVag");
constexpr double kAutoGainPeriodMs = 100.0;
/// At least; blocks longer than this period update the meters every block.
constexpr int kMeterUpdatesPerSecond = 100;
/// The decibels that an input or output gain of 1 stands for.
constexpr float kGainRange = 12.0f;
/// The most signals that the sections process apart: two inputs, or mid and side.
constexpr int kAnalyzedSignals = 2;

float toLinearGain(float value) {
    return std::exp2(value * kGainRange / kDecibelsPerDoubling);
}

/// The output channel whose section holds the sending parameter.
int getChannelOf(const Message& change) {
    for (Settings* group = change.sender ? change.sender->getSettings() : nullptr; group; group = group->getParent())
        if (group->getName() == Key::Outputs) return group->getCloneIndex();
    return 0;
}

/// One sample that is not finite would stay in the averages and filters for good, so it counts as silence.
void applyInputGain(std::span<float> samples, float gain) {
    constexpr float kLargest = ChannelStrip::kLargestSample;
    const auto admit = [gain](Float4 x) { return clamp(keepFinite(x) * gain, -kLargest, kLargest); };
    simd::transform(samples, admit, samples.data());
}

}  // namespace

Engine::Engine(Module* owner)
    : EngineEffect(owner), analyzer_(makeShared<SpectrumAnalyzerMunson>(owner, kAnalyzedSignals)), encoder_(owner),
      decoder_(owner), autoGainTimer_(owner, TimerMessage(this, kAutoGainTag), kAutoGainPeriodMs) {
    // Both keys exist from the start, so that later writes only change a value and never the store that others read.
    setValue(kChannelModeKey, static_cast<long>(ChannelMode::Stereo));
    setValue(kDistortsAfterEQKey, false);
}

Engine::~Engine() {
    tuneOutOfAll();
    Engine::release();
}

void Engine::initialize() {
    if (!strips_.empty()) return;
    const int outputs = getPlugin()->getHostInterface()->getIOConfig().getOutputChannelCount();
    for (int channel = 0; channel < outputs; ++channel) {
        Settings* settings = getSettings()->findSection(Key::Outputs, channel);
        strips_.push_back(std::make_unique<ChannelStrip>(getOwner(), settings));
    }

    // Each parameter greets a new listener with its value.
    for (const auto& strip : strips_) listenToChannel(*strip->getSection().getSettings());
    for (const auto name : {Key::Bypass, Key::ChannelMode, Key::InputGain, Key::OutputGain, Key::HarmDistEnabled,
                            Key::HarmDistPostEQ, Key::HarmDistAmount, Key::HarmDistCutoff, Key::HarmDistWarmth})
        follow(name);

    tuneIn(&autoGainTimer_);
    autoGainTimer_.start();
}

void Engine::listenToChannel(const Settings& channel) {
    for (int band = 0; band < getBandCount(); ++band) {
        for (const auto name : {Key::BandActive, Key::Frequency, Key::Gain, Key::Q, Key::EQCurve, Key::Shelving})
            tuneIn(channel.findParameter(name, band));
    }
    for (const auto name : {Key::LPSlope, Key::HPSlope, Key::AutoGainEnabled}) tuneIn(channel.findParameter(name));
}

void Engine::release() {
    autoGainTimer_.stop();
    const ScopedLock lock(getSettings()->getLock());
    strips_.clear();
}

void Engine::update() {
    const ScopedLock lock(getSettings()->getLock());
    for (const auto& strip : strips_) strip->getSection().update();
}

bool Engine::receive(const Message& message) {
    if (const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged)) return onParameter(*change);
    if (!isTick(message, kAutoGainTag)) return EngineEffect::receive(message);
    applyAutoGain();
    return true;
}

bool Engine::onParameter(const ParameterMessage& change) {
    if (change.name == Key::ChannelMode) return setChannelMode(change);

    if (change.name == Key::Bypass) {
        setBypass(change.data.asBool());
    } else if (change.name == Key::InputGain) {
        inputGain_ = toLinearGain(change.data.asFloat());
    } else if (change.name == Key::OutputGain) {
        outputGain_ = toLinearGain(change.data.asFloat());
    } else if (!setDistortionValue(change)) {
        routeToSections(change);
    }
    return true;
}

bool Engine::setChannelMode(const ParameterMessage& change) {
    const auto mode = change.data.asEnum<ChannelMode>();
    if (mode == ChannelMode::MidSide && getInputCount() != 2) {
        // Mid and side need two inputs. The parameter must not show, or save, a mode that is not heard, but it cannot
        // change back yet: this is its own broadcast, and the listeners after this one would hear the refused value
        // last. Once this thread has left the plug-in's lock, the parameter is set back like any other change.
        const Source source = change.source == Source::Greeting ? Source::Internal : change.source;
        getSettings()->getLock().defer([this, source] { restoreChannelMode(source); });
        return false;
    }
    channelMode_ = mode;
    setValue(kChannelModeKey, static_cast<long>(mode));

    // Every section is told its values anew, those of the first channel last, since in Stereo they drive them all.
    // The second section stays linked meanwhile, so its response is rebuilt once at the most, and never heard half way.
    ChannelStrip* second = getStrip(1);
    ChannelStrip::Section* first = second ? &strips_.front()->getSection() : nullptr;
    if (second && mode == ChannelMode::Stereo) second->getSection().setLinkedSection(first);
    for (int channel = getChannelCount() - 1; channel >= 0; --channel)
        getStrip(channel)->getSection().getSettings()->broadcastValues();
    if (second && mode != ChannelMode::Stereo) second->getSection().setLinkedSection(nullptr);
    // A section whose response is still current rebuilds nothing, and would keep the gain of the one it followed.
    applyAutoGain();
    return true;
}

/// The mode in force is one that was accepted, so setting it cannot be refused again.
void Engine::restoreChannelMode(Source source) {
    Settings& settings = *getSettings();
    const ScopedLock lock(settings.getLock());
    const auto inForce = static_cast<long>(getChannelMode());
    if (settings.getLong(Key::ChannelMode) != inForce) settings.setLong(Key::ChannelMode, inForce, source);
}

bool Engine::setDistortionValue(const ParameterMessage& change) {
    if (change.name == Key::HarmDistPostEQ) {
        distortsAfterEQ_ = change.data.asBool();
        setValue(kDistortsAfterEQKey, change.data.asBool());
    } else if (change.name == Key::HarmDistEnabled) {
        for (const auto& strip : strips_) strip->getWaveshaper().setFlag(EffectFlag::Bypass, !change.data.asBool());
    } else if (change.name == Key::HarmDistCutoff) {
        for (const auto& strip : strips_) strip->getWaveshaper().getProcessor().setCutoff(change.data.asFloat());
    } else if (change.name == Key::HarmDistAmount || change.name == Key::HarmDistWarmth) {
        // Warmth fades from the third harmonic alone, through both, to the second alone.
        const float amount = getSettings()->getFloat(Key::HarmDistAmount);
        const float warmth = getSettings()->getFloat(Key::HarmDistWarmth);
        const float second = amount * std::min(warmth, 0.5f);
        const float third = amount * std::min(1.0f - warmth, 0.5f);
        for (const auto& strip : strips_) strip->getWaveshaper().getProcessor().setWeights({1.0f, second, third});
    } else {
        return false;
    }
    return true;
}

void Engine::routeToSections(const ParameterMessage& change) {
    const int channel = getChannelOf(change);
    if (channel == 0 && getChannelMode() == ChannelMode::Stereo) {
        for (const auto& strip : strips_) strip->getSection().receive(change);
    } else if (ChannelStrip* strip = getStrip(channel)) {
        strip->getSection().receive(change);
    }
}

void Engine::applyAutoGain() {
    const ScopedLock lock(getSettings()->getLock());
    for (const auto& strip : strips_) strip->getSection().applyAutoGain();
}

void Engine::restart() {
    for (const auto& strip : strips_) strip->reset();
}

void Engine::setBypass(bool bypass) {
    EngineEffect::setBypass(bypass);
    for (const auto& strip : strips_) strip->setBypass(bypass);
}

void Engine::setBlockSize(int frames) {
    resume();
    for (const auto& strip : strips_) strip->setBlockSize(frames);
    analyzer_->setBlockSize(frames);
    EngineEffect::setBlockSize(frames);
}

void Engine::setSampleRate(int rate) {
    EngineEffect::setSampleRate(rate);
    for (const auto& strip : strips_) strip->setSampleRate(rate);
}

int Engine::getLatency() const {
    const int latency = strips_.empty() ? 0 : strips_.front()->getSection().getLatency();
    logLine(LogLevel::Info, "engine reports latency: %d samples", latency);
    return latency;
}

void Engine::process(IOPinConfig& inputs, IOPinConfig& outputs, int frames) {
    const int inputCount = inputs.getChannelCount();
    const int outputCount = std::min(outputs.getChannelCount(), getChannelCount());
    if (inputCount == 0) return;
    const bool midSide = getChannelMode() == ChannelMode::MidSide && inputCount == 2 && outputCount >= 2;
    const float inputGain = inputGain_;
    const bool updatesMeters = isMeterPeriodOver(frames);
    const ChannelStrip::BlockSettings block{.outputGain = outputGain_,
                                            .distortsAfterEQ = distortsAfterEQ_,
                                            .isBypassed = isBypassed(),
                                            .updatesMeters = updatesMeters,
                                            .time = updatesMeters ? System::getTime() : 0.0};

    for (int channel = 0; channel < inputCount; ++channel)
        applyInputGain(inputs.getChannel(channel)->samples(), inputGain);

    if (midSide) encoder_.process(viewAsPair(inputs));
    if (!block.isBypassed) feedAnalyzer(inputs, outputCount);
    for (int channel = 0; channel < outputCount; ++channel) {
        const IOChannel<float>& input = *inputs.getChannel(std::min(channel, inputCount - 1));
        strips_[channel]->process(input, *outputs.getChannel(channel), block);
    }
    if (midSide) decoder_.process(viewAsPair(outputs));
}

/// The clock costs more than a small block, so the meters update once a period, however small the blocks.
bool Engine::isMeterPeriodOver(int frames) {
    framesSinceMeters_ += frames;
    if (framesSinceMeters_ * kMeterUpdatesPerSecond < getSampleRate()) return false;
    framesSinceMeters_ = 0;
    return true;
}

/// Section c processes input min(c, inputs - 1), so the first inputs are all the signals; none is joined to another,
/// or antiphase would cancel.
void Engine::feedAnalyzer(const IOPinConfig& inputs, int sections) {
    const int signals = std::min({inputs.getChannelCount(), sections, analyzer_->getSignalCount()});
    for (int signal = 0; signal < signals; ++signal) analyzer_->collect(signal, inputs.getChannel(signal)->samples());
}

/// The first two channels as one pin, however the host has grouped them.
IOPin& Engine::viewAsPair(const IOPinConfig& channels) {
    const int frames = channels.getChannel(0)->getValidCount();
    pair_.setChannelBuffer(ChannelRole::Left, channels.getChannel(0)->getData(), frames);
    pair_.setChannelBuffer(ChannelRole::Right, channels.getChannel(1)->getData(), frames);
    return pair_;
}

void Engine::idle() {
    velk::Editor* editor = getEditor();
    if (!editor || !editor->isOpen()) return;
    for (int channel = 0; channel < std::min(getInputCount(), getChannelCount()); ++channel)
        postLevel(*editor, Key::Inputs, channel, Key::InputLevel, strips_[channel]->takeInputLevel());
    for (int channel = 0; channel < getChannelCount(); ++channel)
        postLevel(*editor, Key::Outputs, channel, Key::OutputLevel, strips_[channel]->takeOutputLevel());
}

void Engine::postLevel(velk::Editor& editor, std::string_view section, int channel, std::string_view name,
                       float level) {
    const float normalized = level / MeterBallistics::kCeiling;
    const ParameterMessage message(this, ParameterCode::ValueChanged, name, 0, level, normalized, Source::Internal);
    if (Settings* settings = getSettings()->findSection(section, channel)) editor.queueMessage(message, settings);
}

Engine::Band* Engine::getBand(int channel, int band) const {
    const ChannelStrip* strip = getStrip(channel);
    return strip ? strip->getSection().getBand(band) : nullptr;
}

std::span<const float> Engine::getDynamicCurve(int channel) const {
    const ChannelStrip* strip = getStrip(channel);
    return strip ? strip->getSection().getDynamicGains() : std::span<const float>();
}

std::span<const float> Engine::getDynamicCurve() const {
    const auto* editor = dynamic_cast<const ZVK::Editor*>(getEditor());
    return getDynamicCurve(editor ? editor->getEditChannel() : 0);
}

int Engine::getInputCount() const {
    return getPlugin()->getHostInterface()->getIOConfig().getInputChannelCount();
}

ChannelStrip* Engine::getStrip(int channel) const {
    return channel >= 0 && channel < getChannelCount() ? strips_[channel].get() : nullptr;
}

ChannelMode Engine::getChannelMode() const {
    return channelMode_;
}

}  // namespace ZVK
