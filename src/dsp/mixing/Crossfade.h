#pragma once

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"
#include "dsp/mixing/ValueSmoother.h"

namespace velk {

/// Fills `out`, which may be either input, with `a` where the mix is 0, `b` where it is 1, and a linear blend between.
inline void crossfade(const Ramp& mix, std::span<const float> a, std::span<const float> b, std::span<float> out) {
    if (mix.isConstant() && (mix.end == 0.0f || mix.end == 1.0f)) {
        passThrough(mix.end == 0.0f ? a : b, out);
        return;
    }
    const auto blend = [mix](Float4 i, Float4 first, Float4 second) {
        const Float4 share = mix.at(i);
        return (1.0f - share) * first + share * second;
    };
    simd::transformIndexed(out, blend, a.data(), b.data());
}

}  // namespace velk
