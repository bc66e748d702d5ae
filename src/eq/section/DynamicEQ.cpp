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

// Each gain keeps its own share of itself and takes the rest from the smoothed gain below it:
//     smoothed[b] = share[b] * gain[b] + (1 - share[b]) * smoothed[b - 1].
// Bin by bin, every step waits for the one before. Four bins at a time, what the four owe to their own gains and what
// they keep of the gain below them are worked out side by side, and only a multiplication and an addition for every
// four bins wait for that gain. The rounding then comes in another order, by a few units of the last place.
void DynamicEQ::smoothUpwards(const BinOrder& order) {
    constexpr float kDecayOverFour = kOwnShareDecay * kOwnShareDecay * kOwnShareDecay * kOwnShareDecay;
    const auto gainOf = [&](std::size_t bin) -> float& { return gains_[order.placeOf[bin]]; };

    Bins& shown = shownGains_.draft();
    float below = shown.front() = gainOf(0);
    // The shares of the next four bins.
    float share0 = ownShare_, share1 = share0 * kOwnShareDecay, share2 = share1 * kOwnShareDecay,
          share3 = share2 * kOwnShareDecay;
    std::size_t bin = 1;
    for (; bin + 4 <= gains_.size(); bin += 4) {
        float& gain0 = gainOf(bin);
        float& gain1 = gainOf(bin + 1);
        float& gain2 = gainOf(bin + 2);
        float& gain3 = gainOf(bin + 3);
        const float rest0 = 1.0f - share0, rest1 = 1.0f - share1, rest2 = 1.0f - share2, rest3 = 1.0f - share3;
        const float own0 = gain0 * share0;
        const float own1 = gain1 * share1 + own0 * rest1;
        const float own2 = gain2 * share2 + own1 * rest2;
        const float own3 = gain3 * share3 + own2 * rest3;
        const float kept1 = rest0 * rest1, kept2 = kept1 * rest2, kept3 = kept2 * rest3;
        shown[bin] = gain0 = own0 + rest0 * below;
        shown[bin + 1] = gain1 = own1 + kept1 * below;
        shown[bin + 2] = gain2 = own2 + kept2 * below;
        below = shown[bin + 3] = gain3 = own3 + kept3 * below;
        share0 *= kDecayOverFour;
        share1 *= kDecayOverFour;
        share2 *= kDecayOverFour;
        share3 *= kDecayOverFour;
    }
    for (float share = share0; bin < gains_.size(); ++bin, share *= kOwnShareDecay) {
        float& gain = gainOf(bin);
        below = shown[bin] = gain = gain * share + below * (1.0f - share);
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
