#include "eq/section/SpectrumAverage.h"

#include <algorithm>

namespace ZVK {

using velk::Complex4;
using velk::Float4;

namespace {

constexpr float kWeightDecay = 0.999f;  // Per frame.
constexpr float kFinalWeight = 1e-6f;
constexpr unsigned kFramesPerSnapshot = 4;

}  // namespace

void SpectrumAverage::prepare() {
    std::ranges::fill(averages_, kInitialAverage);
    snapshots_.publish(averages_);
}

void SpectrumAverage::add(std::span<const float> spectrum) {
    if (restartWanted_.exchange(false)) weight_ = kInitialWeight;

    const Float4 weight = weight_;
    const std::span averages(averages_);
    for (std::size_t bin = 0; bin < averages.size(); bin += Float4::kSize) {
        const Float4 average = Float4::load(&averages[bin]);
        const Float4 magnitude = Complex4::load(&spectrum[2 * bin]).magnitude();
        (average + (magnitude - average) * weight).store(&averages[bin]);
    }
    weight_ = std::max(weight_ * kWeightDecay, kFinalWeight);

    if (++frameCount_ % kFramesPerSnapshot == 0) {
        std::ranges::copy(averages_, snapshots_.draft().begin());
        snapshots_.publish();
    }
}

}  // namespace ZVK
