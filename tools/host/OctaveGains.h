#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

struct OctaveGain {
    double hertz;                    ///< The octave's centre.
    std::optional<double> decibels;  ///< Nothing where the input is too quiet to tell.
};

/// How much louder the output of a plug-in is than its input in each octave from 31 Hz to 16 kHz that the sample rate
/// reaches, measured as the sound goes by: it holds no more than one measuring window of each.
class OctaveMeter {
public:
    explicit OctaveMeter(double sampleRate);
    OctaveMeter(const OctaveMeter&) = delete;
    OctaveMeter& operator=(const OctaveMeter&) = delete;
    ~OctaveMeter();

    /// The next stretch of each, aligned in time and of one length.
    void add(std::span<const float> input, std::span<const float> output);
    /// Of all that was added. A sound shorter than a window gets one of its own length.
    [[nodiscard]] std::vector<OctaveGain> getGains() const;

private:
    struct Side;

    double sampleRate_;
    std::unique_ptr<Side> input_;
    std::unique_ptr<Side> output_;
};

/// The gains of a whole sound, as an OctaveMeter measures them.
[[nodiscard]] std::vector<OctaveGain> measureOctaveGains(std::span<const float> input, std::span<const float> output,
                                                         double sampleRate);

/// The fewest frames that tell the gains of a plug-in of this latency. In a shorter sound the measuring window leaks
/// from one octave into the next, and the plug-in's response, which may reach `latency` frames to either side of a
/// sample, runs past its ends.
[[nodiscard]] std::size_t getFramesToMeasure(int latency);

/// A table of both channels' gains, one line an octave, with a bar of a mark per decibel: '#' where both channels
/// reach, 'L' or 'R' where one alone does.
[[nodiscard]] std::string formatGainTable(std::span<const OctaveGain> left, std::span<const OctaveGain> right);

}  // namespace host
