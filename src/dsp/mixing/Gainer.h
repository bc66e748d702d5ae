#pragma once

#include "dsp/Effect.h"
#include "dsp/mixing/ValueSmoother.h"

namespace velk {

/// A gain stage that ramps to each new gain over 512 samples. It starts at unity, and returns there while any flag
/// is set.
class Gainer : public Effect {
public:
    explicit Gainer(Module* owner = nullptr);

    /// [any thread] Ignored while a flag is set. Answers the flags.
    Flags<EffectFlag> setGain(float gain);
    /// The gain that the stage is heading for.
    [[nodiscard]] float getGain() const { return getFlags().isEmpty() ? gain_.load() : 1.0f; }

    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;

private:
    static constexpr int kRampLength = 512;

    CopyableAtomic<float> gain_ = 1.0f;
    ValueSmoother ramp_{kRampLength};  ///< [audio thread]
};

}  // namespace velk
