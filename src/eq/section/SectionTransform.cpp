#include "eq/section/SectionTransform.h"

#include <utility>

namespace ZVK {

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
    return autoGain_.measure(magnitude, average_.getSnapshot(), sampleRate);
}

void SectionTransform::processSpectrum(std::span<float> spectrum) {
    if (!enabled_) return;
    const float halfRate = std::exchange(spectrum[kHalfRatePlace], 0.0f);
    filter(spectrum);
    spectrum[kHalfRatePlace] = halfRate;
}

void SectionTransform::filter(std::span<float> spectrum) {
    if (!dynamic_) {
        average_.add(spectrum, order_, &response_.latest());
        return;
    }
    average_.add(spectrum, order_);
    dynamicEQ_.follow(spectrum, average_.get(), order_);
    dynamicEQ_.apply(spectrum, response_.latest());
}

}  // namespace ZVK
