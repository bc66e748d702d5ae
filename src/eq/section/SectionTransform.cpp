#include "eq/section/SectionTransform.h"

#include <utility>

namespace ZVK {

using velk::Complex4;
using velk::Float4;

namespace {

/// In native order the real part of bin N/2 lies here, in place of the imaginary part of bin 0, which is 0. The
/// bands leave bin N/2 alone.
constexpr std::size_t kHalfRatePlace = velk::Float4::kSize;

}  // namespace

SectionTransform::SectionTransform(const std::vector<int>& binOrder)
    : order_(binOrder), response_(Response(binOrder.size())), average_(binOrder.size()), dynamicEQ_(binOrder.size()),
      autoGain_(binOrder.size()) {}

void SectionTransform::prepare() {
    response_.publish(Response(average_.get().size()));
    average_.prepare();
    dynamicEQ_.prepare();
}

void SectionTransform::setResponse(const Bins& magnitude, const Bins& phase, float phaseAmount) {
    response_.draft().assign(magnitude, phase, phaseAmount, order_);
    response_.publish();
}

float SectionTransform::measureAutoGain(const Bins& magnitude, float sampleRate) {
    return autoGain_.measure(magnitude, average_.getSnapshot(order_), sampleRate);
}

void SectionTransform::processSpectrum(std::span<float> spectrum) {
    if (!enabled_) return;
    const float halfRate = std::exchange(spectrum[kHalfRatePlace], 0.0f);
    filter(spectrum);
    spectrum[kHalfRatePlace] = halfRate;
}

// One pass over the spectrum takes in the magnitudes, and without the dynamic EQ it applies the response as well.
void SectionTransform::filter(std::span<float> spectrum) {
    const Response& response = response_.latest();
    const Float4 weight = average_.start();
    if (dynamic_) {
        const DynamicEQ::Following following = dynamicEQ_.startFollowing();
        for (std::size_t place = 0; place < order_.binAt.size(); place += Float4::kSize) {
            const Float4 magnitudes = Complex4::loadSplit(&spectrum[2 * place]).magnitude();
            dynamicEQ_.followAt(following, place, magnitudes, average_.addAt(place, magnitudes, weight));
        }
        dynamicEQ_.finishFollowing(order_);
        dynamicEQ_.apply(spectrum, response);
    } else {
        for (std::size_t place = 0; place < order_.binAt.size(); place += Float4::kSize) {
            const Complex4 bins = Complex4::loadSplit(&spectrum[2 * place]);
            average_.addAt(place, bins.magnitude(), weight);
            (bins * response.at(place)).storeSplit(&spectrum[2 * place]);
        }
    }
    average_.finish();
}

}  // namespace ZVK
