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

void DynamicEQ::smoothUpwards(const BinOrder& order) {
    Bins& shown = shownGains_.draft();
    float ownShare = ownShare_;
    float below = shown.front() = gains_[order.placeOf.front()];
    for (std::size_t bin = 1; bin < gains_.size(); ++bin) {
        float& gain = gains_[order.placeOf[bin]];
        below = shown[bin] = gain = gain * ownShare + below * (1.0f - ownShare);
        ownShare *= kOwnShareDecay;
    }
    shownGains_.publish();
}

void DynamicEQ::apply(std::span<float> spectrum, const Response& response) const {
    const Float4 invertBelow = invertCuts_ ? 1.0f : 0.0f;
    const Response::Pass factors = response.startPass();
    const float* gains = gains_.data();
    float* bins = spectrum.data();
    for (std::size_t place = 0, count = gains_.size(); place < count; place += Float4::kSize) {
        const Float4 factor = factors.magnitudeAt(place);
        const Float4 gain = Float4::load(gains + place);
        const Float4 exponent = select(factor < invertBelow, gain - 1.0f, -gain);
        const Complex4 bent = factors.at(place) * exp2(exponent * factors.logMagnitudeAt(place));
        (Complex4::loadSplit(bins + 2 * place) * bent).storeSplit(bins + 2 * place);
    }
}

}  // namespace ZVK
