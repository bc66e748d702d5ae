/*
 * Keeps a timer's due time in an atomic that any thread may set, and sends the tick when the
 * editor's thread finds it reached.
 */
#include "gui/EditorTimer.h"

#include "core/bus/TimerMessage.h"
#include "gui/Editor.h"

#include <algorithm>

namespace velk {

EditorTimer::EditorTimer(Editor* editor, Radio& target, FourCC tag, int periodMs, Mode mode)
    : scheduler_(editor ? &editor->getScheduler() : nullptr), target_(target), tag_(tag), mode_(mode),
      periodMs_(periodMs) {
    if (scheduler_) scheduler_->timers_.add(this);
}

EditorTimer::~EditorTimer() {
    if (scheduler_) scheduler_->timers_.remove(this);
}

void EditorTimer::start() {
    if (!isRunning()) restart();
}

void EditorTimer::restart() {
    const double now = scheduler_ ? scheduler_->now() : 0.0;
    started_ = now;
    due_ = now + getPeriodSeconds();
}

void EditorTimer::setPeriod(int periodMs) {
    periodMs_ = periodMs;
    if (isRunning()) restart();
}

void EditorTimer::tickIfDue(double now) {
    double due = due_;
    if (due == kStopped || now < due) return;

    // Counting on from the due time keeps the rate although frames come at another one; a long pause is not made up.
    const double period = getPeriodSeconds();
    // With a period of 40 ms and a due time of 1.000 s, a tick at 1.010 leads to 1.040, but one at
    // 1.100 leads to 1.140.
    const double next = due + period > now ? due + period : now + period;
    // Fails if another thread stopped or restarted the timer meanwhile, and that call wins. Done
    // before `receive`, so the target may stop or restart the timer itself.
    if (!due_.compare_exchange_strong(due, mode_ == Mode::OneShot ? kStopped : next)) return;

    TimerMessage tick(nullptr, tag_);
    tick.period = periodMs_;
    tick.elapsed = now - started_;
    tick.delta = now - std::max(lastTick_, started_.load());
    lastTick_ = now;
    target_.receive(tick);
}

}  // namespace velk
