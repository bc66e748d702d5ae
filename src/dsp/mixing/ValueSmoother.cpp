/*
 * Computes a ramp back from its end, by the slope and the samples left, so rounding does not add
 * up from block to block. The setters of value, target and length finish with aim(), which refits
 * the slope to what remains.
 */
#include "dsp/mixing/ValueSmoother.h"

#include <algorithm>

namespace velk {

void ValueSmoother::setCurrent(float value) {
    current_ = value;
    aim();
}

void ValueSmoother::setTarget(float target) {
    target_ = target;
    position_ = 0;
    if (isDone()) current_ = target;  // A ramp without length.
    aim();
}

void ValueSmoother::setTarget(float target, int length) {
    length_ = length;
    setTarget(target);
}

void ValueSmoother::jumpTo(float value) {
    current_ = target_ = value;
    position_ = length_;
    aim();
}

void ValueSmoother::setLength(int samples) {
    const bool wasRunning = !isDone();
    length_ = samples;
    if (wasRunning && isDone()) current_ = target_;
    aim();
}

void ValueSmoother::toggleAlternate(bool on) {
    if (on) savedTarget_ = target_;
    setTarget(on ? alternate_ : savedTarget_);
}

Ramp ValueSmoother::advanceRamp(int samples) {
    // Taken before the position moves, because the ramp counts from the start of the block.
    const Ramp ramp{target_, slope_, static_cast<float>(getRemaining())};
    position_ += std::min(samples, getRemaining());
    current_ = target_ - slope_ * static_cast<float>(getRemaining());
    return ramp;
}

float ValueSmoother::step(int samples) {
    if (samples < 1) return 0.0f;
    const float first = current_;
    advance(samples);
    // With 0.5 to go in 2 samples, a block of 8 answers 0.0625.
    return (current_ - first) / static_cast<float>(samples);
}

void ValueSmoother::aim() {
    // A finished ramp has no samples left to divide by.
    slope_ = isDone() ? 0.0f : (target_ - current_) / static_cast<float>(getRemaining());
}

}  // namespace velk
