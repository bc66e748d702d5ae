#pragma once

#include "eq/section/Response.h"

#include <vector>

namespace ZVK {

/// Estimates how much a response changes the loudness of a signal.
class AutoGain {
public:
    explicit AutoGain(std::size_t bins);

    /// The linear gain that undoes `magnitudes` on a signal whose bins average `averages`: the mean of the inverse
    /// response from about 120 Hz up, weighted by the signal, by the ear and equally for each octave.
    [[nodiscard]] float measure(const Bins& magnitudes, const Bins& averages, float sampleRate) const;

private:
    std::vector<float> loudnessWeights_;
};

}  // namespace ZVK
