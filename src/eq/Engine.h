#pragma once

#include "core/SharedPtr.h"
#include "core/threads/Timer.h"
#include "dsp/analysis/SpectrumAnalyzerMunson.h"
#include "dsp/mixing/MidSide.h"
#include "eq/ChannelMode.h"
#include "eq/ChannelStrip.h"
#include "plugin/EngineEffect.h"

#include <atomic>
#include <memory>
#include <span>
#include <vector>

namespace ZVK {

/// The equalizer's signal path: input gain, the channel mode, and one ChannelStrip for each output channel.
/// It turns the parameters into settings of these, on whichever thread changes them and under the plug-in's lock.
class Engine : public velk::EngineEffect {
public:
    using Band = ChannelStrip::Section::Band;

    // Keys of the engine's value store, for other components to read [any thread]. The audio thread reads atomics.

    /// A bool: whether the distortion follows the equalizer.
    static constexpr int kDistortsAfterEQKey = 100;
    /// A long: the ChannelMode in force.
    static constexpr int kChannelModeKey = 101;

    explicit Engine(velk::Module* owner);
    ~Engine() override;

    void initialize() override;
    void release() override;
    /// Makes every section sound like its parameters; the plug-in calls it when it has finished initializing.
    void update();
    bool receive(const velk::Message& message) override;

    void resume() override { restart(); }
    void restart() override;
    void setBypass(bool bypass) override;
    void setBlockSize(int frames) override;
    void setSampleRate(int rate) override;
    [[nodiscard]] int getLatency() const override;
    void process(velk::IOPinConfig& inputs, velk::IOPinConfig& outputs, int frames) override;

    // For the editor [editor thread]

    /// Sends the meters' levels to the open editor.
    void idle() override;
    /// Null when there is no such channel or band.
    [[nodiscard]] Band* getBand(int channel, int band) const;
    [[nodiscard]] int getBandCount() const { return ChannelStrip::kBandCount; }
    /// A channel's dynamic gain for each bin, valid until the next call; empty when there is no such channel.
    [[nodiscard]] std::span<const float> getDynamicCurve(int channel) const;
    /// That of the channel being edited.
    [[nodiscard]] std::span<const float> getDynamicCurve() const;
    /// It hears each signal that a section processes, apart, after the input gain and the mid/side encoding.
    [[nodiscard]] velk::SharedPtr<velk::SpectrumAnalyzerMunson> getSpectrumAnalyzer() const { return analyzer_; }

private:
    [[nodiscard]] int getChannelCount() const { return static_cast<int>(strips_.size()); }
    [[nodiscard]] int getInputCount() const;
    [[nodiscard]] ChannelStrip* getStrip(int channel) const;
    [[nodiscard]] ChannelMode getChannelMode() const;

    void listenToChannel(const velk::Settings& channel);
    bool onParameter(const velk::ParameterMessage& change);
    bool setChannelMode(const velk::ParameterMessage& change);
    void restoreChannelMode(velk::Source source);
    bool setDistortionValue(const velk::ParameterMessage& change);
    void routeToSections(const velk::ParameterMessage& change);
    void applyAutoGain();

    [[nodiscard]] bool isMeterPeriodOver(int frames);
    void feedAnalyzer(const velk::IOPinConfig& inputs, int sections);
    velk::IOPin& viewAsPair(const velk::IOPinConfig& channels);

    void postLevel(velk::Editor& editor, std::string_view section, int channel, std::string_view name, float level);

    std::vector<std::unique_ptr<ChannelStrip>> strips_;
    std::atomic<float> inputGain_ = 1.0f;
    std::atomic<float> outputGain_ = 1.0f;
    std::atomic<bool> distortsAfterEQ_ = false;
    std::atomic<ChannelMode> channelMode_ = ChannelMode::Stereo;
    velk::SharedPtr<velk::SpectrumAnalyzerMunson> analyzer_;
    velk::IOPinStereo pair_;
    velk::MSEncoder encoder_;
    velk::MSDecoder decoder_;
    velk::Timer autoGainTimer_;
    int framesSinceMeters_ = 0;  ///< [audio thread]
};

}  // namespace ZVK
