#pragma once

#include "core/simd/AlignedVector.h"
#include "dsp/fft/RealTransform.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>

namespace velk::bench {

/// The yardstick of all signal processing: `pairs` forward and inverse transforms of 4096 points an iteration.
inline void timeBareTransforms(benchmark::State& state, int pairs) {
    constexpr int kSize = 4096;
    RealTransform kit;
    if (kit.setSize(kSize) != TransformStatus::Success) state.SkipWithError("no transform");
    const auto noise = test::makeNoise(kSize);
    AlignedVector<float> frame(noise.begin(), noise.end()), spectrum(kSize + 2), back(kSize);
    for (auto _ : state) {
        for (int pair = 0; pair < pairs; ++pair) {
            kit.forward(frame.data(), spectrum.data());
            kit.inverse(spectrum.data(), back.data());
        }
    }
}

}  // namespace velk::bench
