/*
 * Builds test signals, runs them through an effect and measures the result. The makers return
 * vectors; render and processInBlocks hand these to the effect as consecutive channels over the
 * same samples, and the measuring functions reduce a signal to one number. Nothing here keeps
 * state between calls, so blocks must reach an effect in order if it has a memory of its own.
 */
#include "support/Signals.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>

namespace velk::test {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

}  // namespace

Signal makeNoise(std::size_t length, float amplitude, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-amplitude, amplitude);
    Signal signal(length);
    std::ranges::generate(signal, [&] { return distribution(generator); });
    return signal;
}

Signal makeSine(std::size_t length, double frequency, double amplitude) {
    Signal signal(length);
    const auto turn = std::polar(1.0, kTurn * frequency);
    // Starts on the real axis, so the first sample is 0: a frequency of 0.25 gives 0, 1, 0, -1
    // times the amplitude.
    std::complex<double> phasor = amplitude;
    for (float& sample : signal) {
        sample = static_cast<float>(phasor.imag());
        phasor *= turn;
    }
    return signal;
}

Signal makeImpulse(std::size_t length, std::size_t position) {
    Signal signal(length);
    // Throws std::out_of_range when the position lies outside the signal.
    signal.at(position) = 1.0f;
    return signal;
}

Signal delayed(const Signal& signal, std::size_t delay) {
    Signal result(delay);
    result.insert(result.end(), signal.begin(), signal.end());
    // Drops what the delay pushed past the end: {1, 2, 3} delayed by 1 grows to {0, 1, 2, 3} and
    // ends as {0, 1, 2}.
    result.resize(signal.size());
    return result;
}

IOChannel<float> channelOn(std::span<float> signal) {
    return IOChannel<float>(static_cast<int>(signal.size()), signal.data());
}

Signal samplesOf(const IOChannel<float>& channel) {
    return {channel.samples().begin(), channel.samples().end()};
}

void processInBlocks(Effect& effect, std::span<float> signal, std::size_t blockSize) {
    // The last block may be shorter: 1000 samples in blocks of 512 go as 512 and 488. The size
    // must be above zero, or the loop never advances.
    for (std::size_t done = 0; done < signal.size(); done += blockSize) {
        auto block = channelOn(signal.subspan(done, std::min(blockSize, signal.size() - done)));
        effect.process(block);
    }
}

Signal render(Effect& effect, Signal signal, std::size_t blockSize) {
    processInBlocks(effect, signal, blockSize);
    return signal;
}

double measureAmplitude(std::span<const float> signal, double frequency) {
    const auto length = static_cast<double>(signal.size());
    const auto probeTurn = std::polar(1.0, -kTurn * frequency);
    const auto windowTurn = std::polar(1.0, kTurn / length);
    std::complex<double> probe = 1, window = 1, sum = 0;
    for (const float sample : signal) {
        sum += (1 - window.real()) * sample * probe;
        probe *= probeTurn;
        window *= windowTurn;
    }
    // The window's weights average 1, and a real sinusoid has half its amplitude at the probed
    // frequency, hence the 2.
    return 2 * std::abs(sum) / length;
}

double toDecibels(double amplitude) {
    return 20 * std::log10(amplitude);
}

float findLargestStep(std::span<const float> signal) {
    // Empty input is answered first, since size() - 1 would wrap around.
    return signal.empty() ? 0.0f : findLargestDifference(signal.subspan(1), signal.first(signal.size() - 1));
}

float findLargestDifference(std::span<const float> a, std::span<const float> b) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (a.size() != b.size()) return kInfinity;
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float difference = std::abs(a[i] - b[i]);
        // std::max would keep the old value against a NaN and so hide it.
        if (std::isnan(difference)) return kInfinity;
        largest = std::max(largest, difference);
    }
    return largest;
}

}  // namespace velk::test
