#pragma once

#include "dsp/fft/FFT.h"
#include "dsp/mixing/Gainer.h"
#include "eq/section/BandRecord.h"
#include "eq/section/EQBand.h"
#include "eq/section/SectionTransform.h"

#include <atomic>
#include <memory>
#include <vector>

namespace ZVK {

/// The equalizer of one output channel: a row of bands whose combined response multiplies every spectrum of an FFT
/// engine, followed by the automatic gain.
///
/// Its parameter set is its channel's "Outputs" section. It follows the parameters of the phase, the characters and
/// the dynamic equalizer itself. Those of the bands and the automatic gain come through the engine, which knows which
/// channel's drive it. Everything but processing and reset() runs under the plug-in's lock.
template <class FFTEngine> class EQSection : public velk::Effect {
public:
    using Band = EQBand<FFTEngine>;
    using Transform = SectionTransform;

    EQSection(velk::Module* owner, int size);
    ~EQSection() override;

    /// The first band is a low cut, the last a high cut, and those between them are bells.
    virtual void createBands(int count);
    void release() override;
    /// Null when there is no such band.
    [[nodiscard]] Band* getBand(int index) const;

    /// While linked, this section sounds like `other` and shares its dynamic state and automatic gain. Null unlinks.
    void setLinkedSection(EQSection* other);

    bool receive(const velk::Message& message) override;
    /// Brings the response up to date with the bands. Does nothing until the plug-in is initialized.
    void update() override;
    /// Heads for the gain that undoes the response, or for unity, and shows it in "AutoGainAmount". Answers that gain.
    /// A section that others are linked to goes first.
    float applyAutoGain();

    /// [editor thread] See DynamicEQ::getGains.
    [[nodiscard]] std::span<const float> getDynamicGains() { return transform_.getDynamicEQ().getGains(); }

    void setSampleRate(int rate) override;
    [[nodiscard]] int getLatency() const override { return engine_.getLatency(); }
    void reset() override;

    using Effect::process;
    int process(const velk::IOChannel<float>& in, velk::IOChannel<float>& out) override;

private:
    /// The engine's one listener. Linking only redirects it, because the engine's list must not change under a frame.
    struct Relay final : velk::FFTBase<float>::Transform {
        explicit Relay(SectionTransform* first) : target(first) {}
        void processSpectrum(std::span<float> spectrum) override;

        std::atomic<SectionTransform*> target;
    };

    void addBand(int index, int count);
    void followParameters();

    // The first two answer whether the message was for it.
    bool setBandValue(const velk::ParameterMessage& change);
    bool setSharedValue(const velk::ParameterMessage& change);
    void setDynamicValue(const velk::ParameterMessage& change);
    [[nodiscard]] velk::BandType getShelfType(int index) const;

    void rebuildResponse();
    [[nodiscard]] float findAutoGain();

    FFTEngine engine_;
    Transform transform_;
    Relay relay_{&transform_};
    velk::Gainer gainer_;

    std::vector<std::unique_ptr<Band>> bands_;
    std::vector<BandRecord> records_;
    Bins magnitude_;  ///< The product of the bands'.
    Bins phase_;      ///< The sum of the bands'; not kept while the phase amount is 0.
    float phaseAmount_ = 0.0f;
    float publishedPhaseAmount_ = 0.0f;
    bool autoGain_ = false;
    EQSection* linked_ = nullptr;
};

extern template class EQSection<velk::FFT<float>>;

}  // namespace ZVK
