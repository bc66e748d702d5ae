#pragma once

#include <cstddef>
#include <vector>

namespace host {

/// A stretch of sound in memory. All channels have the same length.
struct Audio {
    float sampleRate = 44100.0f;
    std::vector<std::vector<float>> channels;

    [[nodiscard]] std::size_t getFrameCount() const { return channels.empty() ? 0 : channels.front().size(); }
    bool operator==(const Audio&) const = default;
};

// Stereo test signals. The same arguments always give the same samples.

[[nodiscard]] Audio makeSilence(std::size_t frames, float sampleRate = 44100.0f);
[[nodiscard]] Audio makeImpulse(std::size_t frames, std::size_t position = 0, float sampleRate = 44100.0f);
[[nodiscard]] Audio makeSine(std::size_t frames, double hertz, float amplitude, float sampleRate = 44100.0f);
/// Equal power in every octave, about 20 dB below full scale, with more in the middle than at the sides.
[[nodiscard]] Audio makePinkNoise(std::size_t frames, float sampleRate = 44100.0f);

}  // namespace host
