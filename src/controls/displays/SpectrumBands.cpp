#include "controls/displays/SpectrumBands.h"

#include "controls/displays/LogAxis.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr float kSilence = 0x1p-16f;
constexpr float kLowestNormalizer = 0x1p-4f;
constexpr float kNormalizerFall = 0.05f;  // of the distance, for each spectrum

/// The largest magnitude among the bins from `first` up to but not including `end`, as far as they exist.
float findPeak(std::span<const float> spectrum, std::size_t first, std::size_t end) {
    float power = 0.0f;
    for (std::size_t bin = first; bin < std::min(end, spectrum.size() / 2); ++bin) {
        const float real = spectrum[2 * bin];
        const float imaginary = spectrum[2 * bin + 1];
        power = std::max(power, real * real + imaginary * imaginary);
    }
    return std::sqrt(power);
}

}  // namespace

void SpectrumBands::analyze(std::span<const float> spectrum, float sampleRate, FrequencyRange axis) {
    if (levels_.empty()) return;
    gather(spectrum, sampleRate, axis);
    smooth();
    normalize();
}

bool SpectrumBands::isSilent() const {
    return loudest_ < kSilence;
}

void SpectrumBands::gather(std::span<const float> spectrum, float sampleRate, FrequencyRange axis) {
    const float binsPerHertz = static_cast<float>(spectrum.size()) / sampleRate;
    const Interval bands{0.0f, static_cast<float>(levels_.size())};
    const auto firstBinOf = [&](std::size_t band) {
        return roundToInt(linearToLog(bands, static_cast<float>(band), axis) * binsPerHertz);
    };

    // At the low end several bands share one bin; at the high end a band takes the loudest of many.
    int first = firstBinOf(0);
    for (std::size_t band = 0; band < levels_.size(); ++band) {
        const int next = firstBinOf(band + 1);
        levels_[band] = 0.5f * findPeak(spectrum, first, std::max(next, first + 1));
        first = next;
    }
}

void SpectrumBands::smooth() {
    for (std::size_t band = 1; band + 1 < levels_.size(); ++band)
        levels_[band] = 0.25f * (levels_[band - 1] + levels_[band + 1]) + 0.5f * levels_[band];
}

void SpectrumBands::normalize() {
    loudest_ = std::ranges::max(levels_);
    normalizer_ = std::max({loudest_, std::lerp(normalizer_, loudest_, kNormalizerFall), kLowestNormalizer});
    for (float& level : levels_) level /= normalizer_;
}

}  // namespace velk
