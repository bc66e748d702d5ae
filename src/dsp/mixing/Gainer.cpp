/*
 * Scales blocks by a gain that ramps to its target, which process() reads once for each block.
 * Flags override the stored gain without changing it, so it takes effect again once they are
 * cleared.
 */
#include "dsp/mixing/Gainer.h"

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"

namespace velk {

Gainer::Gainer(Module* owner) : Effect(owner) {
    ramp_.jumpTo(1.0f);
}

Flags<EffectFlag> Gainer::setGain(float gain) {
    const auto flags = getFlags();
    if (flags.isEmpty()) gain_ = gain;
    return flags;
}

int Gainer::process(const IOChannel<float>& in, IOChannel<float>& out) {
    const auto samples = matchOutput(in, out);
    ramp_.follow(getGain());
    const Ramp gain = ramp_.advance(out.getValidCount());
    // A ramp that merely ends at 1 still has to be applied.
    if (gain.isConstant() && gain.end == 1.0f) {
        passThrough(in.samples(), samples);
    } else {
        simd::transformIndexed(
            samples, [gain](Float4 i, Float4 x) { return x * gain.at(i); }, in.getData());
    }
    return out.getValidCount();
}

}  // namespace velk
