/*
 * Keeps a running average per bin, whose weight shrinks with each frame, and hands copies to a
 * reader through a triple buffer.
 */
#include "eq/section/SpectrumAverage.h"

#include <algorithm>

namespace ZVK {

namespace {

// From 0.01, the weight takes about 9200 frames to reach the final one.
constexpr float kWeightDecay = 0.999f;  // Per frame.
constexpr float kFinalWeight = 1e-6f;
constexpr unsigned kFramesPerSnapshot = 4;

}  // namespace

void SpectrumAverage::prepare() {
    std::ranges::fill(averages_, kInitialAverage);
    snapshots_.publish(averages_);
}

SpectrumAverage::Pass SpectrumAverage::start() {
    // The exchange clears the request, so it counts once. The averages themselves stay.
    if (restartWanted_.exchange(false)) weight_ = kInitialWeight;
    return {averages_.data(), weight_};
}

void SpectrumAverage::finish() {
    weight_ = std::max(weight_ * kWeightDecay, kFinalWeight);
    if (++frameCount_ % kFramesPerSnapshot == 0) {
        // Copies everything, as the draft may hold an older snapshot.
        std::ranges::copy(averages_, snapshots_.draft().begin());
        snapshots_.publish();
    }
}

const Bins& SpectrumAverage::getSnapshot(const BinOrder& order) {
    const Bins& snapshot = snapshots_.latest();
    for (std::size_t place = 0; place < snapshot.size(); ++place) sortedSnapshot_[order.binAt[place]] = snapshot[place];
    return sortedSnapshot_;
}

}  // namespace ZVK
