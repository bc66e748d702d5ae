/*
 * Compares two weighted sums over the same bins, one plain and one with each weight divided by the
 * response, and returns their ratio. A response of 2 in every bin gives 0.5 as long as no limit
 * applies.
 */
#include "eq/section/AutoGain.h"

#include "dsp/analysis/MunsonWeights.h"

#include <algorithm>
#include <cmath>

namespace ZVK {

using velk::Float4;

namespace {

constexpr float kListeningLevel = 80.0f;    // Phon.
constexpr float kLowestFrequency = 120.0f;  // Hz.
// No single bin counts as more than about -38 to +18 dB.
constexpr float kSmallestFactor = 0.0125f;
constexpr float kLargestFactor = 8.0f;

}  // namespace

AutoGain::AutoGain(std::size_t bins)
    : loudnessWeights_(velk::getMunsonWeights(kListeningLevel, static_cast<int>(bins))) {}

float AutoGain::measure(const Bins& magnitudes, const Bins& averages, float sampleRate) const {
    const float binWidth = sampleRate / 2 / static_cast<float>(averages.size());
    // At least 1, which keeps bin 0 out at any rate. At 48000 Hz with 4096 bins a bin is 5.86 Hz
    // wide, so counting starts at bin 20.
    const Float4 lowestBin = std::max(std::rint(kLowestFrequency / binWidth), 1.0f);
    const auto limit = [](Float4 weight) { return clamp(weight, -kLargestFactor, kLargestFactor); };

    Float4 plain = 0.0f;
    Float4 inverse = 0.0f;
    for (std::size_t bin = 0; bin < averages.size(); bin += Float4::kSize) {
        const Float4 number = Float4::countingFrom(static_cast<float>(bin));
        // Dividing by the bin number makes octaves equal: bins 100 to 200 weigh about as much as
        // 200 to 400.
        const Float4 signal = keepWhere(number >= lowestBin, Float4::load(&averages[bin]) / max(number, 1.0f));
        const Float4 loudness = Float4::load(&loudnessWeights_[bin]);
        const Float4 factor = clamp(Float4::load(&magnitudes[bin]), kSmallestFactor, kLargestFactor);
        plain += signal * limit(loudness);
        inverse += signal * limit(loudness / factor);
    }
    const float total = sumOfLanes(plain);
    // Silence gives a total of zero, which is not normal, and so a gain of 1 and no division.
    return std::isnormal(total) ? sumOfLanes(inverse) / total : 1.0f;
}

}  // namespace ZVK
