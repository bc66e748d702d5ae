/*
 * Blends two signals along a mix that ramps to its target. Setters only store the target and
 * length in atomics; process() alone moves the ramp, and publishes the mix reached for isDone().
 */
#include "dsp/mixing/Crossfader.h"

#include "dsp/Effect.h"
#include "dsp/HostSampleRate.h"
#include "dsp/mixing/Crossfade.h"

#include <cmath>

namespace velk {

void Crossfader::setTarget(float mix) {
    // Before the target is stored, so that a block which sees the new target also finds its
    // length.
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
    // For example, 0.01 s at 48000 Hz makes 480 samples.
    length_ = static_cast<int>(std::lrint(static_cast<float>(rate) * seconds));
}

int Crossfader::process(const IOChannel<float>& a, const IOChannel<float>& b, IOChannel<float>& out) {
    out.setValidCount(a.getValidCount());
    if (const float target = target_; target != ramp_.getTarget()) ramp_.setTarget(target, length_);
    crossfade(ramp_.advance(out.getValidCount()), a.samples(), b.samples(), out.samples());
    reached_.store(ramp_.getCurrent(), std::memory_order_relaxed);
    return out.getValidCount();
}

}  // namespace velk
