/*
 * Reduces a spectrum to a few display levels in three steps that work in place on the same array:
 * gather, smooth, normalize. The scale carries over from one spectrum to the next, so a level
 * depends on what was analysed before.
 */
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

/// 0 beyond the last bin.
float getMagnitude(std::span<const float> spectrum, int bin) {
    if (2 * bin + 1 >= std::ssize(spectrum)) return 0.0f;
    const float real = spectrum[2 * bin];
    const float imaginary = spectrum[2 * bin + 1];
    return std::sqrt(real * real + imaginary * imaginary);
}

/// The largest magnitude between two positions among the bins. At the low end a band is narrower than a bin, and takes
/// its value from the two on either side.
float findPeak(std::span<const float> spectrum, float from, float to) {
    const float middle = (from + to) / 2.0f;
    const int below = static_cast<int>(middle);
    float peak =
        std::lerp(getMagnitude(spectrum, below), getMagnitude(spectrum, below + 1), middle - static_cast<float>(below));
    // From 2.2 to 2.6 no whole bin lies inside, and the interpolated value at 2.4 stands alone.
    // From 3.5 to 6 bins 4 and 5 are compared as well; the upper end belongs to the next band.
    for (int bin = roundToInt(std::ceil(from)); static_cast<float>(bin) < to; ++bin)
        peak = std::max(peak, getMagnitude(spectrum, bin));
    return peak;
}

}  // namespace

void SpectrumBands::analyze(std::span<const float> spectrum, float sampleRate, FrequencyRange axis) {
    // Without bands there is no maximum for normalize to take.
    if (levels_.empty()) return;
    gather(spectrum, sampleRate, axis);
    smooth();
    normalize();
}

bool SpectrumBands::isSilent() const {
    return loudest_ < kSilence;
}

void SpectrumBands::gather(std::span<const float> spectrum, float sampleRate, FrequencyRange axis) {
    // The values come in pairs, so 1024 of them are 512 bins over half the sample rate. At 48000
    // Hz that is 512/24000, the same as 1024/48000.
    const float binsPerHertz = static_cast<float>(spectrum.size()) / sampleRate;
    const Interval bands{0.0f, static_cast<float>(levels_.size())};
    float from = axis.minimum * binsPerHertz;
    for (std::size_t band = 0; band < levels_.size(); ++band) {
        // Each upper edge is the next band's lower edge, which leaves no gaps. Ten bands from 20
        // to 20480 Hz are one octave each.
        const float to = linearToLog(bands, static_cast<float>(band + 1), axis) * binsPerHertz;
        levels_[band] = 0.5f * findPeak(spectrum, from, to);
        from = to;
    }
}

void SpectrumBands::smooth() {
    // The lower neighbour is already smoothed when it is read: 0, 1, 0, 0 becomes 0, 0.5, 0.125,
    // 0. The first and last bands keep their values.
    for (std::size_t band = 1; band + 1 < levels_.size(); ++band)
        levels_[band] = 0.25f * (levels_[band - 1] + levels_[band + 1]) + 0.5f * levels_[band];
}

void SpectrumBands::normalize() {
    // Taken before the division, so that isSilent judges the level before scaling.
    loudest_ = std::ranges::max(levels_);
    // From 1, a loudest band of 0.2 lowers the scale to 0.96 in one step, whereas a louder band is
    // matched at once. The floor of 1/16 keeps faint input small and the divisor above 0.
    normalizer_ = std::max({loudest_, std::lerp(normalizer_, loudest_, kNormalizerFall), kLowestNormalizer});
    for (float& level : levels_) level /= normalizer_;
}

}  // namespace velk
