#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

struct OctaveGain {
    double hertz;                    ///< The octave's centre.
    std::optional<double> decibels;  ///< Nothing where the input is too quiet to tell.
};

/// How much louder `output` is than `input` in each octave from 31 Hz to 16 kHz that the sample rate reaches.
/// The two must be aligned in time. `beforeFrame`, called before each measuring window, may throw to end the work,
/// which takes about a second for a minute of sound.
[[nodiscard]] std::vector<OctaveGain> measureOctaveGains(std::span<const float> input, std::span<const float> output,
                                                         double sampleRate,
                                                         const std::function<void()>& beforeFrame = {});

/// The fewest frames that tell the gains of a plug-in of this latency. In a shorter sound the measuring window leaks
/// from one octave into the next, and the plug-in's response, which may reach `latency` frames to either side of a
/// sample, runs past its ends.
[[nodiscard]] std::size_t getFramesToMeasure(int latency);

/// A table of both channels' gains, one line an octave, with a bar of a mark per decibel: '#' where both channels
/// reach, 'L' or 'R' where one alone does.
[[nodiscard]] std::string formatGainTable(std::span<const OctaveGain> left, std::span<const OctaveGain> right);

}  // namespace host
