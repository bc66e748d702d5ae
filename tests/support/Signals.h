#pragma once

#include "dsp/Effect.h"

#include <cstddef>
#include <span>
#include <vector>

// Test signals and measurements. Frequencies are fractions of the sample rate.
namespace velk::test {

using Signal = std::vector<float>;

/// White and uniform, the same on every call with one seed.
[[nodiscard]] Signal makeNoise(std::size_t length, float amplitude = 0.5f, unsigned seed = 1);
[[nodiscard]] Signal makeSine(std::size_t length, double frequency, double amplitude = 1.0);
[[nodiscard]] Signal makeImpulse(std::size_t length, std::size_t position = 0);
/// As long as the signal, with silence in front.
[[nodiscard]] Signal delayed(const Signal& signal, std::size_t delay);

/// A channel on the signal's samples.
[[nodiscard]] IOChannel<float> channelOn(std::span<float> signal);
[[nodiscard]] Signal samplesOf(const IOChannel<float>& channel);
/// Passes the signal through the effect in place, in blocks of the given size. Allocates nothing.
void processInBlocks(Effect& effect, std::span<float> signal, std::size_t blockSize);
[[nodiscard]] Signal render(Effect& effect, Signal signal, std::size_t blockSize = 512);

/// The amplitude of one sinusoid, measured through a Hann window.
[[nodiscard]] double measureAmplitude(std::span<const float> signal, double frequency);
[[nodiscard]] double toDecibels(double amplitude);
/// A click shows as the largest step between neighbouring samples.
[[nodiscard]] float findLargestStep(std::span<const float> signal);
/// Infinite when the lengths differ or a sample is not a number.
[[nodiscard]] float findLargestDifference(std::span<const float> a, std::span<const float> b);

}  // namespace velk::test
