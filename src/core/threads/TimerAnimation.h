#pragma once

#include "core/threads/Timer.h"

#include <atomic>

namespace velk {

/// A timer that steps a value from a start to an end and then stops. Each tick carries the value as a float in its
/// data word; late ticks skip steps, so the duration holds on a busy machine.
class TimerAnimation : public Timer {
public:
    TimerAnimation(Module* owner, const TimerMessage& message, float startValue, float endValue, int steps,
                   int durationMs, Start when = Start::Later);
    TimerAnimation(const TimerAnimation&) = delete;
    ~TimerAnimation() override;

    void setStartValue(float value) { startValue_ = value; }
    void setEndValue(float value) { endValue_ = value; }
    /// At least 2.
    void setSteps(int steps);
    void setDuration(int milliseconds);

    /// Begins at the start value.
    void start() override;
    /// Jumps to the end: a running animation delivers its end value on the calling thread, under the timer's lock.
    void stop(Wait wait = Wait::No) override;
    /// Stops where it is.
    void cancel();

private:
    void tick() override;
    [[nodiscard]] bool isLastTick() const override { return reachedEnd_; }

    std::atomic<float> startValue_;
    std::atomic<float> endValue_;
    std::atomic<int> steps_;
    std::atomic<int> step_ = 0;
    bool reachedEnd_ = false;  ///< Of the tick being delivered; guarded by the timer's lock.
};

}  // namespace velk
