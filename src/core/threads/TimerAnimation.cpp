/*
 * Turns timer ticks into interpolated values: tick() works out the step from the time passed,
 * stores the value in the message and lets Timer::tick() broadcast it.
 */
#include "core/threads/TimerAnimation.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

// Keeps the last step at 1 or more, as tick() divides by it.
constexpr int kMinimumSteps = 2;

int getStepPeriod(int durationMs, int steps) {
    return durationMs / std::max(steps, kMinimumSteps);
}

}  // namespace

TimerAnimation::TimerAnimation(Module* owner, const TimerMessage& message, float startValue, float endValue, int steps,
                               int durationMs, Start when)
    : Timer(owner, message, getStepPeriod(durationMs, steps)), startValue_(startValue), endValue_(endValue) {
    setSteps(steps);
    if (when == Start::Now) TimerAnimation::start();
}

TimerAnimation::~TimerAnimation() {
    shutDown();
}

void TimerAnimation::setSteps(int steps) {
    steps_ = std::max(steps, kMinimumSteps);
}

void TimerAnimation::setDuration(int milliseconds) {
    setPeriod(getStepPeriod(milliseconds, steps_));
}

void TimerAnimation::start() {
    step_ = 0;
    Timer::start();
}

void TimerAnimation::stop(Wait /*wait*/) {
    const ScopedLock hold(getLock());
    // Puts tick() at the last step whatever the time passed; Timer::tick() sends nothing unless
    // the timer runs.
    step_ = steps_ - 1;
    tick();
}

void TimerAnimation::cancel() {
    Timer::stop();
}

void TimerAnimation::tick() {
    const int lastStep = steps_ - 1;
    // With 5 steps, 2.1 periods after a tick at step 1 give step 3, which is 3/4 of the way.
    const double reached = std::min<double>(step_ + std::round(getPeriodsSinceTick()), lastStep);
    const int step = static_cast<int>(reached);
    reachedEnd_ = step == lastStep;
    step_ = reachedEnd_ ? 0 : step;
    getMessage().data = std::lerp(startValue_.load(), endValue_.load(), static_cast<float>(reached / lastStep));
    Timer::tick();
}

}  // namespace velk
