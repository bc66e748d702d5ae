#include "host/OctaveGains.h"

#include "core/Text.h"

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
/// How far a bar reaches to either side, in decibels.
constexpr int kReach = 18;

/// A measuring transform of its own, so that a fault in the plug-in's cannot hide itself.
class Analyser {
public:
    Analyser() : roots_(kFrameSize) {
        for (std::size_t i = 0; i < kFrameSize; ++i)
            roots_[i] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(i) / kFrameSize);
    }

    /// Adds the power in each bin of a Hann window over the samples, which are no more than a frame.
    void addPowers(std::span<const float> samples, std::vector<double>& frame, std::vector<Complex>& spectrum,
                   std::vector<double>& powers) const {
        const auto length = samples.size();
        for (std::size_t i = 0; i < length; ++i) frame[i] = samples[i] * (1 - roots_[i * kFrameSize / length].real());
        transform(frame.data(), 1, spectrum);
        for (std::size_t bin = 0; bin < powers.size(); ++bin) powers[bin] += std::norm(spectrum[bin]);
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

/// To the tenth of a decibel that the table prints, which its bar is drawn from too, so that the two agree.
std::optional<double> roundGain(const std::optional<double>& decibels) {
    // Adding 0 turns the -0 that a tiny loss rounds to into +0.
    return decibels ? std::optional(std::round(*decibels * 10) / 10 + 0.0) : std::nullopt;
}

std::string formatGain(const std::optional<double>& decibels) {
    return decibels ? velk::formatString("%+.1f dB", *decibels) : "silent";
}

/// Marks from a centre line, as far as each channel's gain reaches: to the nearest decibel, a half away from zero.
std::string drawGains(const std::optional<double>& left, const std::optional<double>& right) {
    const auto toMarks = [](const std::optional<double>& decibels) {
        return static_cast<int>(std::lround(std::clamp<double>(decibels.value_or(0), -kReach, kReach)));
    };
    const int leftMarks = toMarks(left);
    const int rightMarks = toMarks(right);
    std::string bar(2 * kReach + 1, ' ');
    bar[kReach] = '|';
    for (int mark = 1; mark <= kReach; ++mark) {
        for (const int side : {-1, 1}) {
            const bool isLeft = side * leftMarks >= mark;
            const bool isRight = side * rightMarks >= mark;
            if (isLeft || isRight) bar[kReach + side * mark] = isLeft && isRight ? '#' : isLeft ? 'L' : 'R';
        }
    }
    return bar.substr(0, bar.find_last_not_of(' ') + 1);
}

}  // namespace

/// One of the two sounds: the power in each bin, summed over half-overlapping Hann windows, and the samples that the
/// next window takes.
struct OctaveMeter::Side {
    void add(const Analyser& analyser, std::span<const float> samples) {
        while (!samples.empty()) {
            const auto count = std::min(samples.size(), kFrameSize - held.size());
            held.insert(held.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
            samples = samples.subspan(count);
            if (held.size() < kFrameSize) break;
            analyser.addPowers(held, frame, spectrum, powers);
            hasWindow = true;
            held.erase(held.begin(), held.begin() + kFrameSize / 2);
        }
    }

    [[nodiscard]] std::vector<double> getPowers(const Analyser& analyser) const {
        if (hasWindow) return powers;
        auto shortPowers = powers;
        auto shortFrame = frame;
        auto shortSpectrum = spectrum;
        analyser.addPowers(held, shortFrame, shortSpectrum, shortPowers);
        return shortPowers;
    }

    std::vector<double> powers = std::vector<double>(kFrameSize / 2);
    std::vector<float> held = [] {
        std::vector<float> samples;
        samples.reserve(kFrameSize);
        return samples;
    }();
    std::vector<double> frame = std::vector<double>(kFrameSize);
    std::vector<Complex> spectrum = std::vector<Complex>(kFrameSize);
    bool hasWindow = false;
};

namespace {

/// Made once: its table of roots takes a quarter of a megabyte.
const Analyser& getAnalyser() {
    static const Analyser analyser;
    return analyser;
}

}  // namespace

OctaveMeter::OctaveMeter(double sampleRate)
    : sampleRate_(sampleRate), input_(std::make_unique<Side>()), output_(std::make_unique<Side>()) {}

OctaveMeter::~OctaveMeter() = default;

void OctaveMeter::add(std::span<const float> input, std::span<const float> output) {
    input_->add(getAnalyser(), input);
    output_->add(getAnalyser(), output);
}

std::vector<OctaveGain> OctaveMeter::getGains() const {
    const auto inputPowers = input_->getPowers(getAnalyser());
    const auto outputPowers = output_->getPowers(getAnalyser());
    const double quiet = kQuietShare * std::accumulate(inputPowers.begin(), inputPowers.end(), 0.0);

    std::vector<OctaveGain> gains;
    for (int octave = 0; octave < kOctaves; ++octave) {
        const double centre = std::ldexp(kLowestCentre, octave);
        if (centre >= sampleRate_ / 2) break;
        auto& gain = gains.emplace_back(OctaveGain{centre, std::nullopt});
        if (const double before = sumOctave(inputPowers, centre, sampleRate_); before > quiet)
            gain.decibels =
                10 * std::log10(std::max(sumOctave(outputPowers, centre, sampleRate_) / before, kLowestGain));
    }
    return gains;
}

std::vector<OctaveGain> measureOctaveGains(std::span<const float> input, std::span<const float> output,
                                           double sampleRate) {
    OctaveMeter meter(sampleRate);
    meter.add(input, output);
    return meter.getGains();
}

std::size_t getFramesToMeasure(int latency) {
    return std::max(kFrameSize, std::size_t{4} * static_cast<std::size_t>(std::max(latency, 0)));
}

std::string formatGainTable(std::span<const OctaveGain> left, std::span<const OctaveGain> right) {
    auto table = velk::formatString("%8s %10s %10s  %s\n", "octave", "left", "right",
                                    "a mark per dB: # both channels, L or R one alone");
    for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        const auto leftGain = roundGain(left[i].decibels);
        const auto rightGain = roundGain(right[i].decibels);
        table += velk::formatString("%5.0f Hz %10s %10s  %s\n", std::round(left[i].hertz), formatGain(leftGain).c_str(),
                                    formatGain(rightGain).c_str(), drawGains(leftGain, rightGain).c_str());
    }
    return table;
}

}  // namespace host
