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
    const SpectrumAverage::Pass averaging = average_.start();
    float* bins = spectrum.data();
    const std::size_t count = order_.binAt.size();
    if (dynamic_) {
        const DynamicEQ::Following following = dynamicEQ_.startFollowing();
        for (std::size_t place = 0; place < count; place += Float4::kSize) {
            const Float4 magnitudes = Complex4::loadSplit(bins + 2 * place).magnitude();
            following.followAt(place, magnitudes, averaging.addAt(place, magnitudes));
        }
        dynamicEQ_.finishFollowing(order_);
        dynamicEQ_.apply(spectrum, response);
    } else {
        const Response::Pass factors = response.startPass();
        const auto applyEach = [&](auto factorAt) {
            for (std::size_t place = 0; place < count; place += Float4::kSize) {
                const Complex4 values = Complex4::loadSplit(bins + 2 * place);
                averaging.addAt(place, values.magnitude());
                (values * factorAt(place)).storeSplit(bins + 2 * place);
            }
        };
        // Without a turn of phase, the imaginary parts of the factors are 0 and need not be read.
        if (response.isReal()) {
            applyEach([&](std::size_t place) { return factors.magnitudeAt(place); });
        } else {
            applyEach([&](std::size_t place) { return factors.at(place); });
        }
    }
    average_.finish();
}

}  // namespace ZVK
