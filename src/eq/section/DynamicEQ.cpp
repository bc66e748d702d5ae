#include "eq/section/DynamicEQ.h"

#include "core/simd/Math.h"

#include <algorithm>
#include <cmath>

namespace ZVK {

using velk::Complex4;
using velk::Float4;

namespace {

constexpr float kDefaultRate = 0.25f;
constexpr float kDefaultSmoothing = 0.8f;
constexpr float kSlowestStep = 0.005f;
constexpr float kSmallestOwnShare = 0.01f;
/// Per bin: the smoothing widens towards the top, where an octave holds more bins.
constexpr float kOwnShareDecay = 0.9995f;
/// Stands in for an average that has decayed to nothing.
constexpr float kFaintestAverage = 1e-20f;

}  // namespace

DynamicEQ::DynamicEQ(std::size_t bins) : gains_(bins, 1.0f), shownGains_(gains_) {
    setRate(kDefaultRate);
    setSmoothing(kDefaultSmoothing);
}

void DynamicEQ::prepare() {
    std::ranges::fill(gains_, 1.0f);
    shownGains_.publish(gains_);
}

void DynamicEQ::setRate(float rate) {
    stepPerFrame_ = std::pow(kSlowestStep, rate);
}

void DynamicEQ::setSmoothing(float smoothing) {
    ownShare_ = std::pow(kSmallestOwnShare, smoothing);
}

void DynamicEQ::follow(std::span<const float> spectrum, const Bins& averages) {
    const Float4 sensitivity = 0.5f * amount_;
    const Float4 offset = 2.0f * threshold_;
    const Float4 step = stepPerFrame_.load();
    for (std::size_t bin = 0; bin < gains_.size(); bin += Float4::kSize) {
        const Float4 average = max(Float4::load(&averages[bin]), kFaintestAverage);
        const Float4 prominence = Complex4::load(&spectrum[2 * bin]).magnitude() / average;
        const Float4 target = clamp(sensitivity * prominence - offset, 0.0f, 1.0f);
        const Float4 gain = Float4::load(&gains_[bin]);
        (gain + (target - gain) * step).store(&gains_[bin]);
    }
    smoothUpwards();

    std::ranges::copy(gains_, shownGains_.draft().begin());
    shownGains_.publish();
}

void DynamicEQ::smoothUpwards() {
    float ownShare = ownShare_;
    float below = gains_.front();
    for (float& gain : std::span(gains_).subspan(1)) {
        below = gain = gain * ownShare + below * (1.0f - ownShare);
        ownShare *= kOwnShareDecay;
    }
}

void DynamicEQ::apply(std::span<float> spectrum, const Response& response) const {
    const Float4 invertBelow = invertCuts_ ? 1.0f : 0.0f;
    for (std::size_t bin = 0; bin < gains_.size(); bin += Float4::kSize) {
        const Float4 factor = response.magnitudeAt(bin);
        const Float4 gain = Float4::load(&gains_[bin]);
        const Float4 exponent = select(factor < invertBelow, gain - 1.0f, -gain);
        const Complex4 bent = response.at(bin) * exp2(exponent * log2(factor));
        (Complex4::load(&spectrum[2 * bin]) * bent).store(&spectrum[2 * bin]);
    }
}

}  // namespace ZVK
