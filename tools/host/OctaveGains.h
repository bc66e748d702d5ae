#pragma once

#include <optional>
#include <span>
#include <vector>

namespace host {

struct OctaveGain {
    double hertz;                    ///< The octave's centre.
    std::optional<double> decibels;  ///< Nothing where the input is too quiet to tell.
};

/// How much louder `output` is than `input` in each octave from 31 Hz to 16 kHz that the sample rate reaches.
/// The two must be aligned in time.
[[nodiscard]] std::vector<OctaveGain> measureOctaveGains(std::span<const float> input, std::span<const float> output,
                                                         double sampleRate);

}  // namespace host
