#pragma once

#include "dsp/Chunks.h"
#include "dsp/Effect.h"
#include "dsp/mixing/Crossfader.h"
#include "dsp/shaping/HalfbandFilter.h"

#include <array>
#include <utility>

namespace velk {

/// Runs an effect at twice the sample rate, so that the harmonics it adds do not fold back as aliases.
/// Setting a flag fades to the dry input within 50 ms, after which the block costs nothing.
template <class Processor, int CoefficientCount> class Oversampler : public Effect {
    static_assert(CoefficientCount == HalfbandFilter::kCoefficientCount);

public:
    static constexpr int kFactor = 2;

    explicit Oversampler(Module* owner = nullptr) : Effect(owner), processor_(owner), fader_(owner) {
        fader_.setFadeTime(kFadeSeconds);
        fader_.setTarget(kWet);
    }

    [[nodiscard]] Processor& getProcessor() { return processor_; }

    void setFlag(Flags<EffectFlag> mask, bool on) override {
        fader_.setTarget(on ? kDry : kWet);
        Effect::setFlag(mask, on);
    }

    void setSampleRate(int rate) override { processor_.setSampleRate(rate); }

    void setBlockSize(int frames) override {
        Effect::setBlockSize(frames);
        processor_.setBlockSize(frames);
    }

    void update() override { processor_.update(); }

    void reset() override {
        upsampler_.reset();
        downsampler_.reset();
        processor_.reset();
    }

    /// [audio thread] True once it has faded out: a block would pass unchanged, so the caller may leave process()
    /// out. Until it returns false again, it counts as stopped.
    bool isIdle() {
        if (getFlags().isEmpty() || !fader_.isDone()) return false;
        isRunning_ = false;
        return true;
    }

    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override {
        forEachChunk(in.samples(), matchOutput(in, out), kChunkSize, [this](auto source, auto destination) {
            passThrough(source, destination);
            const bool wasRunning = std::exchange(isRunning_, getFlags().isEmpty() || !fader_.isDone());
            if (!isRunning_) return;
            if (!wasRunning) reset();  // The filters still hold the audio on which they stopped.
            processInPlace(destination);
        });
        return out.getValidCount();
    }

private:
    static constexpr std::size_t kChunkSize = 256;
    static constexpr double kTransitionWidth = 0.001;
    static constexpr float kFadeSeconds = 0.05f;
    static constexpr float kDry = 0.0f;
    static constexpr float kWet = 1.0f;

    void processInPlace(std::span<float> samples) {
        const auto frames = static_cast<int>(samples.size());
        IOChannel<float> dry(frames, samples.data());
        IOChannel<float> fast(kFactor * frames, fastSamples_.data());
        IOChannel<float> wet(frames, wetSamples_.data());

        upsampler_.upsample(samples, fast.samples());
        processor_.process(fast);
        downsampler_.downsample(fast.samples(), wet.samples());
        fader_.process(dry, wet, dry);
    }

    HalfbandFilter upsampler_{kTransitionWidth};
    HalfbandFilter downsampler_{kTransitionWidth};
    Processor processor_;
    Crossfader fader_;
    bool isRunning_ = true;  ///< [audio thread]
    std::array<float, kFactor * kChunkSize> fastSamples_{};
    std::array<float, kChunkSize> wetSamples_{};
};

}  // namespace velk
