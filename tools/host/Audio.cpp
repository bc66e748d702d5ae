/*
 * Makes stereo test audio: silence, an impulse, a sine and pink noise. The impulse and the noise
 * write into a silent buffer, while the sine fills one channel and duplicates it. The noise
 * generators start from fixed seeds on each call, so the noise repeats.
 */
#include "host/Audio.h"

#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

namespace host {
namespace {

/// A sum of random rows, each renewed half as often as the one before, so that each adds one octave (Voss's method).
class PinkNoise {
public:
    explicit PinkNoise(unsigned seed) : random_(seed) {
        for (auto& row : rows_) row = nextWhite();
    }

    /// The RMS is a little over 2.
    float next() {
        // The trailing zeros of the count choose the row: odd counts renew row 0, count 12 (binary
        // 1100) row 2. Multiples of 4096 renew none.
        if (const auto row = static_cast<std::size_t>(std::countr_zero(++count_)); row < rows_.size())
            rows_[row] = nextWhite();
        // A fresh value on every call adds the highest octave.
        return std::accumulate(rows_.begin(), rows_.end(), nextWhite());
    }

private:
    // Maps 0 to -1 and 2^31 to 0; the largest values round up to 1.
    float nextWhite() { return std::ldexp(static_cast<float>(random_()), -31) - 1.0f; }

    std::mt19937 random_;
    std::array<float, 12> rows_{};
    unsigned count_ = 0;
};

}  // namespace

Audio makeSilence(std::size_t frames, float sampleRate) {
    return {sampleRate, {2, std::vector<float>(frames)}};
}

Audio makeImpulse(std::size_t frames, std::size_t position, float sampleRate) {
    auto audio = makeSilence(frames, sampleRate);
    for (auto& channel : audio.channels) channel.at(position) = 1.0f;
    return audio;
}

Audio makeSine(std::size_t frames, double hertz, float amplitude, float sampleRate) {
    const double step = 2 * std::numbers::pi * hertz / sampleRate;
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(step * static_cast<double>(i)));
    return {sampleRate, {samples, samples}};
}

Audio makePinkNoise(std::size_t frames, float sampleRate) {
    constexpr float kMidGain = 0.045f;
    constexpr float kSideGain = 0.02f;

    auto audio = makeSilence(frames, sampleRate);
    PinkNoise midNoise(1);
    PinkNoise sideNoise(2);
    for (std::size_t i = 0; i < frames; ++i) {
        // Each next() sums 13 values within -1 to 1, so a sample stays within 13 * (0.045 + 0.02)
        // = 0.845.
        const float mid = kMidGain * midNoise.next();
        const float side = kSideGain * sideNoise.next();
        audio.channels[0][i] = mid + side;
        audio.channels[1][i] = mid - side;
    }
    return audio;
}

}  // namespace host
