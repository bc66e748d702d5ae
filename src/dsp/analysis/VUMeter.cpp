/*
 * Each measurement brings the level forward from the time of the last one and stores the new
 * state. Readers compute the fall since then for themselves and do not store it, so how often they
 * ask does not affect the level. The peak and the overload flag are kept beside the ballistics,
 * from the raw input.
 */
#include "dsp/analysis/VUMeter.h"

#include "core/System.h"
#include "core/simd/Loops.h"

#include <algorithm>

namespace velk {

VUMeter::VUMeter(Module* owner) : Effect(owner), lastUpdate_(System::getTime()) {}

void VUMeter::setMode(MeterMode mode) {
    mode_ = mode;
    level_ = 0.0f;
    peak_ = 0.0f;
    lastUpdate_ = System::getTime();
}

void VUMeter::reset() {
    level_ = 0.0f;
    peak_ = 0.0f;
    holdLeft_ = 0.0f;
    overloaded_ = false;
}

void VUMeter::measure(float input) {
    measure(input, System::getTime());
}

void VUMeter::measure(float input, double now) {
    const float seconds = getSecondsSinceUpdate(now);
    const float holdLeft = holdLeft_ - seconds;
    const bool isHeld = holdLeft >= 0.0f;

    // A reader that sees only some of these draws one frame slightly wrong, which is not worth a fence.
    constexpr auto kUnordered = std::memory_order_relaxed;
    level_.store(MeterBallistics(mode_).follow(level_, input, seconds), kUnordered);
    // While the hold lasts, the peak can only grow. The first block after it has run out replaces
    // the peak, however low its level, and starts a new hold.
    peak_.store(std::max(isHeld ? getPeak() : 0.0f, input), kUnordered);
    holdLeft_.store(isHeld ? holdLeft : holdTime_.load(), kUnordered);
    lastUpdate_.store(now, kUnordered);
    if (input >= kFullScale) overloaded_.store(true, kUnordered);
}

float VUMeter::takeLevel() {
    // The exchange reads and clears in one step, so an overload measured meanwhile is either
    // reported now or kept for the next call.
    return std::max(getLevel(), overloaded_.exchange(false) ? kFullScale : 0.0f);
}

float VUMeter::getLevel() const {
    return getLevel(System::getTime());
}

float VUMeter::getLevel(double now) const {
    return MeterBallistics(mode_).fall(level_, getSecondsSinceUpdate(now));
}

int VUMeter::process(const IOChannel<float>& in, IOChannel<float>& out) {
    measure(simd::peak(in.samples()));
    out.copyFrom(in);
    return out.getValidCount();
}

float VUMeter::getSecondsSinceUpdate(double now) const {
    // A time before the last update counts as no time passed; negative seconds would make the
    // level rise instead of fall.
    return static_cast<float>(std::max(now - lastUpdate_, 0.0));
}

}  // namespace velk
