#include "eq/section/SpectrumAverage.h"

#include <algorithm>

namespace ZVK {

namespace {

constexpr float kWeightDecay = 0.999f;  // Per frame.
constexpr float kFinalWeight = 1e-6f;
constexpr unsigned kFramesPerSnapshot = 4;

}  // namespace

void SpectrumAverage::prepare() {
    std::ranges::fill(averages_, kInitialAverage);
    snapshots_.publish(averages_);
}

float SpectrumAverage::start() {
    if (restartWanted_.exchange(false)) weight_ = kInitialWeight;
    return weight_;
}

void SpectrumAverage::finish(const BinOrder& order) {
    weight_ = std::max(weight_ * kWeightDecay, kFinalWeight);
    if (++frameCount_ % kFramesPerSnapshot == 0) {
        Bins& snapshot = snapshots_.draft();
        for (std::size_t place = 0; place < averages_.size(); ++place) snapshot[order.binAt[place]] = averages_[place];
        snapshots_.publish();
    }
}

}  // namespace ZVK
