#include "dsp/mixing/Crossfader.h"

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"
#include "dsp/Effect.h"
#include "dsp/HostSampleRate.h"

#include <cmath>

namespace velk {

void Crossfader::setTarget(float mix) {
    updateLength();
    target_ = mix;
}

void Crossfader::setFadeTime(float seconds) {
    fadeTime_ = seconds;
    updateLength();
}

void Crossfader::updateLength() {
    const float seconds = fadeTime_;
    if (seconds == kNoFadeTime) return;
    const int rate = findHostSampleRate(*this).value_or(Effect::kDefaultSampleRate);
    length_ = static_cast<int>(std::lrint(static_cast<float>(rate) * seconds));
}

int Crossfader::process(const IOChannel<float>& a, const IOChannel<float>& b, IOChannel<float>& out) {
    out.setValidCount(a.getValidCount());
    if (const float target = target_; target != ramp_.getTarget()) {
        ramp_.setTarget(target, length_);
    }
    const Ramp mix = ramp_.advance(out.getValidCount());
    reached_.store(ramp_.getCurrent(), std::memory_order_relaxed);

    if (mix.isConstant() && (mix.end == 0.0f || mix.end == 1.0f)) {
        passThrough((mix.end == 0.0f ? a : b).samples(), out.samples());
    } else {
        const auto blend = [mix](Float4 i, Float4 first, Float4 second) {
            const Float4 share = mix.at(i);
            return (1.0f - share) * first + share * second;
        };
        simd::transformIndexed(out.samples(), blend, a.getData(), b.getData());
    }
    return out.getValidCount();
}

}  // namespace velk
