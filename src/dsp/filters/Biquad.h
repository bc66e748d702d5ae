#pragma once

#include "dsp/filters/Subnormal.h"

#include <span>
#include <utility>

namespace velk {

enum class BiquadType {
    LowPass = 0,
    HighPass = 1,
    BandPassSkirt = 2,  ///< Its skirts stay where they are, and its peak is Q.
    BandPassPeak = 3,   ///< Its peak is 0 dB.
    Notch = 4,
    AllPass = 5,
    Peaking = 6,
    LowShelf = 7,
    HighShelf = 8,
};

struct BiquadDesign {
    BiquadType type = BiquadType::LowPass;
    double frequency = 0.25;  ///< A fraction of the sample rate; it counts as just below 1/2 at most.
    double q = 0.5;
    double gain = 0.0;          ///< A fortieth of the decibels of the peaking filter and the shelves.
    bool isQBandwidth = false;  ///< `q` is a bandwidth in octaves, except for the shelves.
};

/// Divided by a0. All zero, as they start, they give silence.
struct BiquadCoefficients {
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
};

/// By the formulas of the Audio EQ Cookbook.
[[nodiscard]] BiquadCoefficients designBiquad(const BiquadDesign& design);

/// The state of a second-order section in direct form I.
class Biquad {
public:
    /// Fills `out`, which may be `in`.
    void process(BiquadCoefficients coefficients, std::span<const float> in, std::span<float> out);

    /// Filters one sample. A loop that does more to each sample runs a local copy, which stays in registers, and
    /// copies it back at the end.
    float step(const BiquadCoefficients& coefficients, float x) {
        const auto& [b0, b1, b2, a1, a2] = coefficients;
        // Summed in the order of the formula, which decides the rounding: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
        const float y = flushSubnormal(b0 * x + b1 * x1_ + b2 * x2_ - a1 * y1_ - a2 * y2_);
        x2_ = std::exchange(x1_, x);
        y2_ = std::exchange(y1_, y);
        return y;
    }

private:
    float x1_ = 0.0f;
    float x2_ = 0.0f;
    float y1_ = 0.0f;
    float y2_ = 0.0f;
};

}  // namespace velk
