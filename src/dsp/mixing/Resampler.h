#pragma once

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
    /// In place, a block beyond the block size allocates.
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;

private:
    void hold(std::span<const float> in, std::span<float> out);
    void interpolate(std::span<const float> in, std::span<float> out) const;

    ResampleMode mode_;
    int targetRate_;
    double targetPerHost_ = 1.0;
    double hostPerTarget_ = 1.0;
    double phase_ = 0.0;
    IOChannel<float> inputCopy_;
};

}  // namespace velk
