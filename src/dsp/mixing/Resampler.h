#pragma once

#include "core/threads/CopyableAtomic.h"
#include "dsp/Effect.h"

namespace velk {

enum class ResampleMode { Hold = 0, Nothing = 1, Linear = 2 };

/// Makes a block sound as if it had been sampled at a lower rate; the number of samples stays the same. A target
/// above the host's rate takes nothing away, so the block passes unchanged.
class Resampler : public Effect {
public:
    Resampler(Module* owner, ResampleMode mode, int targetRate);

    /// Reads the host's rate again, and makes room for a block.
    void update() final;

    using Effect::process;
    /// In place, a block beyond the block size allocates. Where the interpolation would read beyond the samples it
    /// has, the last one stands in, and the block counts as one that ran short.
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;

    /// Writes one line to the log if a block ran short since the last call. [not the audio thread: it writes a file]
    void reportShortfall();

private:
    void hold(std::span<const float> in, std::span<float> out);
    void interpolate(std::span<const float> in, std::span<float> out);

    ResampleMode mode_;
    int targetRate_;
    double targetPerHost_ = 1.0;
    double hostPerTarget_ = 1.0;
    double phase_ = 0.0;
    IOChannel<float> inputCopy_;
    CopyableAtomic<bool> ranShort_ = false;  ///< Set while processing, taken by reportShortfall().
};

}  // namespace velk
