#include "eq/section/SectionTransform.h"

namespace ZVK {

SectionTransform::SectionTransform(std::size_t bins)
    : response_(Response(bins)), average_(bins), dynamicEQ_(bins), autoGain_(bins) {}

void SectionTransform::prepare() {
    response_.publish(Response(average_.get().size()));
    average_.prepare();
    dynamicEQ_.prepare();
}

void SectionTransform::setResponse(const Bins& magnitude, const Bins& phase, float phaseAmount) {
    response_.draft().assign(magnitude, phase, phaseAmount);
    response_.publish();
}

float SectionTransform::measureAutoGain(const Bins& magnitude, float sampleRate) {
    return autoGain_.measure(magnitude, average_.getSnapshot(), sampleRate);
}

void SectionTransform::analyzeSpectrum(std::span<float> spectrum) {
    if (!enabled_) return;
    average_.add(spectrum);
    if (dynamic_) dynamicEQ_.follow(spectrum, average_.get());
}

void SectionTransform::processSpectrum(std::span<float> spectrum) {
    if (!enabled_) return;
    if (dynamic_) {
        dynamicEQ_.apply(spectrum, response_.latest());
    } else {
        response_.latest().apply(spectrum);
    }
}

}  // namespace ZVK
