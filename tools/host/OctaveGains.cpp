#include "host/OctaveGains.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

namespace host {
namespace {

using Complex = std::complex<double>;

constexpr std::size_t kFrameSize = 16384;
constexpr double kLowestCentre = 31.25;
constexpr int kOctaves = 10;
/// An octave with less than this share of the input's power holds only leakage and rounding noise.
constexpr double kQuietShare = 1e-8;
constexpr double kLowestGain = 1e-20;

/// A measuring transform of its own, so that a fault in the plug-in's cannot hide itself.
class Analyser {
public:
    Analyser() : roots_(kFrameSize) {
        for (std::size_t i = 0; i < kFrameSize; ++i)
            roots_[i] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(i) / kFrameSize);
    }

    /// The power in each bin, summed over half-overlapping Hann windows.
    [[nodiscard]] std::vector<double> getPowers(std::span<const float> samples) const {
        std::vector<double> powers(kFrameSize / 2);
        std::vector<double> frame(kFrameSize);
        std::vector<Complex> spectrum(kFrameSize);
        do {
            // A sound shorter than a frame gets a window of its own length.
            const auto length = std::min(samples.size(), kFrameSize);
            for (std::size_t i = 0; i < length; ++i)
                frame[i] = samples[i] * (1 - roots_[i * kFrameSize / length].real());
            transform(frame.data(), 1, spectrum);
            for (std::size_t bin = 0; bin < powers.size(); ++bin) powers[bin] += std::norm(spectrum[bin]);
            samples = samples.subspan(length / 2);
        } while (samples.size() >= kFrameSize);
        return powers;
    }

private:
    /// The spectrum of every `stride`-th sample, from those of its even and odd halves.
    void transform(const double* samples, std::size_t stride, std::span<Complex> spectrum) const {
        const auto half = spectrum.size() / 2;
        if (half == 0) {
            spectrum[0] = *samples;
            return;
        }
        transform(samples, 2 * stride, spectrum.first(half));
        transform(samples + stride, 2 * stride, spectrum.last(half));
        for (std::size_t bin = 0; bin < half; ++bin) {
            const auto odd = roots_[bin * stride] * spectrum[half + bin];
            spectrum[half + bin] = spectrum[bin] - odd;
            spectrum[bin] += odd;
        }
    }

    std::vector<Complex> roots_;
};

double sumOctave(const std::vector<double>& powers, double centre, double sampleRate) {
    const auto binAbove = [&](double hertz) {
        return powers.begin() +
               std::min(std::ssize(powers), static_cast<std::ptrdiff_t>(std::ceil(hertz / sampleRate * kFrameSize)));
    };
    return std::accumulate(binAbove(centre / std::numbers::sqrt2), binAbove(centre * std::numbers::sqrt2), 0.0);
}

}  // namespace

std::vector<OctaveGain> measureOctaveGains(std::span<const float> input, std::span<const float> output,
                                           double sampleRate) {
    const Analyser analyser;
    const auto inputPowers = analyser.getPowers(input);
    const auto outputPowers = analyser.getPowers(output);
    const double quiet = kQuietShare * std::accumulate(inputPowers.begin(), inputPowers.end(), 0.0);

    std::vector<OctaveGain> gains;
    for (int octave = 0; octave < kOctaves; ++octave) {
        const double centre = std::ldexp(kLowestCentre, octave);
        if (centre >= sampleRate / 2) break;
        auto& gain = gains.emplace_back(OctaveGain{centre, std::nullopt});
        if (const double before = sumOctave(inputPowers, centre, sampleRate); before > quiet)
            gain.decibels =
                10 * std::log10(std::max(sumOctave(outputPowers, centre, sampleRate) / before, kLowestGain));
    }
    return gains;
}

}  // namespace host
