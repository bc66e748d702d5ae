#pragma once

#include "dsp/bands/BandSettings.h"

#include <cmath>

namespace velk {

/// Two values that bound a stretch of positions or of gains.
struct Interval {
    float low = 0.0f;
    float high = 0.0f;

    bool operator==(const Interval&) const = default;
};

/// What a display shows until it is told otherwise.
inline constexpr FrequencyRange kDefaultFrequencyAxis{10.0f, 22050.0f};

/// The frequency at a position, on a logarithmic axis that spreads `frequencies` across `positions`.
inline float linearToLog(Interval positions, float position, FrequencyRange frequencies) {
    const float fraction = (position - positions.low) / (positions.high - positions.low);
    return frequencies.minimum * std::pow(frequencies.maximum / frequencies.minimum, fraction);
}

/// The inverse: the position of a frequency.
inline float logToLinear(FrequencyRange frequencies, float frequency, Interval positions) {
    const float fraction =
        std::log(frequency / frequencies.minimum) / std::log(frequencies.maximum / frequencies.minimum);
    return positions.low + fraction * (positions.high - positions.low);
}

}  // namespace velk
