#pragma once

#include "dsp/bands/BandSettings.h"

#include <span>
#include <vector>

namespace velk {

/// Gathers the bins of a spectrum into logarithmically spaced bands, smoothed and scaled so that the loudest is near 1.
class SpectrumBands {
public:
    void setCount(int count) { levels_.assign(count, 0.0f); }

    /// `spectrum` holds the real and imaginary parts of bins that reach from 0 Hz to half the sample rate.
    void analyze(std::span<const float> spectrum, float sampleRate, FrequencyRange axis);

    [[nodiscard]] std::span<const float> getLevels() const { return levels_; }
    /// Whether the last spectrum held nothing worth showing.
    [[nodiscard]] bool isSilent() const;

private:
    void gather(std::span<const float> spectrum, float sampleRate, FrequencyRange axis);
    void smooth();
    void normalize();

    std::vector<float> levels_;
    float loudest_ = 0.0f;
    float normalizer_ = 1.0f;  ///< Rises with the loudest band at once, and falls slowly.
};

}  // namespace velk
