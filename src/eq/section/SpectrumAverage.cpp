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

void SpectrumAverage::add(std::span<float> spectrum, const BinOrder& order, const Response* response) {
    if (restartWanted_.exchange(false)) weight_ = kInitialWeight;

    const Float4 weight = weight_;
    const std::span averages(averages_);
    for (std::size_t place = 0; place < averages.size(); place += Float4::kSize) {
        const Float4 average = Float4::load(&averages[place]);
        const Complex4 bins = Complex4::loadSplit(&spectrum[2 * place]);
        (average + (bins.magnitude() - average) * weight).store(&averages[place]);
        if (response) (bins * response->at(place)).storeSplit(&spectrum[2 * place]);
    }
    weight_ = std::max(weight_ * kWeightDecay, kFinalWeight);

    if (++frameCount_ % kFramesPerSnapshot == 0) {
        Bins& snapshot = snapshots_.draft();
        for (std::size_t place = 0; place < averages_.size(); ++place) snapshot[order.binAt[place]] = averages_[place];
        snapshots_.publish();
    }
}

}  // namespace ZVK
