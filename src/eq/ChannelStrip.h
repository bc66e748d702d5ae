#pragma once

#include "core/simd/Float4.h"
#include "dsp/analysis/VUMeterPeak.h"
#include "dsp/mixing/Crossfader.h"
#include "dsp/mixing/LatencyCompensator.h"
#include "dsp/shaping/Oversampler.h"
#include "dsp/shaping/WaveshaperChebyshev.h"
#include "eq/section/EQSection.h"

#include <memory>

namespace ZVK {

/// The signal path of one output channel.
///
///     in ─┬─ meter ─ distortion ⇄ equalizer ─ output gain ─ meter ─┬─ bypass fade ─ out
///         └─ delay, as long as the equalizer's ────────────────────┘
class ChannelStrip : public velk::Allocator {
public:
    using Section = EQSection<velk::FFT<float>>;
    using Waveshaper = velk::Oversampler<velk::WaveshaperChebyshev<3>, 16>;

    static constexpr int kFFTSize = 4096;
    static constexpr int kBandCount = 7;
    /// +80 dB. With samples no larger, no boost and no distortion can overflow a float.
    static constexpr float kLargestSample = 1e4f;

    /// What the engine has settled for one block.
    struct BlockSettings {
        float outputGain;
        bool distortsAfterEQ;
        bool isBypassed;
        /// Whether the meters take the peaks gathered since they last did. Until then the strip only gathers them.
        bool updatesMeters;
        double time;  ///< Seconds, for the meters when they update.
    };

    /// `settings` is the channel's "Outputs" section.
    ChannelStrip(velk::Module* owner, velk::Settings* settings);

    [[nodiscard]] Section& getSection() const { return *section_; }
    [[nodiscard]] Waveshaper& getWaveshaper() { return waveshaper_; }
    [[nodiscard]] float takeInputLevel() { return inputMeter_.takeLevel(); }    ///< [editor thread]
    [[nodiscard]] float takeOutputLevel() { return outputMeter_.takeLevel(); }  ///< [editor thread]

    /// [any thread] Fades to the delayed input, or back. The wet path keeps running, so it is warm when it returns.
    void setBypass(bool bypass);

    void setSampleRate(int rate);   ///< [between blocks]
    void setBlockSize(int frames);  ///< [between blocks]
    /// [audio thread] Drops the audio that is under way.
    void reset();

    /// [audio thread] `in` is not `out`.
    void process(const velk::IOChannel<float>& in, velk::IOChannel<float>& out, const BlockSettings& block);

private:
    std::unique_ptr<Section> section_;
    Waveshaper waveshaper_;
    velk::LatencyCompensator dryDelay_;
    velk::Crossfader bypassFader_;
    velk::VUMeterPeak inputMeter_;
    velk::VUMeterPeak outputMeter_;
    velk::Float4 inputPeaks_ = 0.0f;   ///< [audio thread] Since the meters last updated, lane by lane.
    velk::Float4 outputPeaks_ = 0.0f;  ///< [audio thread]
    velk::IOChannel<float> dry_;
};

}  // namespace ZVK
