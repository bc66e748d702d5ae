#include "core/threads/Timer.h"

#include "core/Guarded.h"
#include "core/System.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <windows.h>

namespace velk {
namespace {

/// A queue timer cannot be paused, so a stopped one waits this long (24 days) for a tick that it would ignore.
constexpr DWORD kNeverMs = 0x7fffffff;

DWORD toQueuePeriod(double milliseconds) {
    return static_cast<DWORD>(std::lround(std::clamp(milliseconds, 1.0, double{kNeverMs})));
}

}  // namespace

Timer::Timer(Module* owner, const Message& message, double periodMs, Mode mode, Start when)
    : Radio(owner), nominalPeriod_(periodMs), mode_(mode), message_(message.clone()), period_(periodMs) {
    if (when == Start::Now) Timer::start();
}

Timer::Timer(const Timer& other)
    : Radio(other), nominalPeriod_(other.nominalPeriod_), mode_(other.mode_), period_(other.getPeriod()) {
    {
        const ScopedLock hold(other.getLock());
        message_ = other.message_->clone();
    }
    if (other.isRunning()) Timer::start();
}

Timer::~Timer() {
    shutDown();
}

void Timer::shutDown() {
    HANDLE handle = nullptr;
    {
        const ScopedLock hold(stateLock_);
        shutDown_ = true;
        running_ = false;
        handle = std::exchange(handle_, nullptr);
    }
    if (handle) DeleteTimerQueueTimer(nullptr, handle, INVALID_HANDLE_VALUE);  // Returns after the last callback.
}

void Timer::start() {
    const ScopedLock hold(stateLock_);
    if (running_ || shutDown_) return;
    startTime_ = lastTick_ = System::getTime();
    arm();
}

void Timer::restart() {
    Timer::stop();
    start();
}

void Timer::stop(Wait wait) {
    {
        const ScopedLock hold(stateLock_);
        if (std::exchange(running_, false)) ChangeTimerQueueTimer(nullptr, handle_, kNeverMs, kNeverMs);
    }
    if (wait == Wait::Yes) const ScopedLock afterTick(getLock());
}

bool Timer::isRunning() const {
    const ScopedLock hold(stateLock_);
    return running_;
}

void Timer::tuneOutAndStop(Radio* station) {
    tuneOut(station);
    if (!hasListeners()) stop();
}

void Timer::setPeriod(double milliseconds) {
    const ScopedLock hold(stateLock_);
    period_ = milliseconds;
    if (running_) arm();
}

int Timer::getPeriod() const {
    const ScopedLock hold(stateLock_);
    return static_cast<int>(toQueuePeriod(period_));
}

void Timer::setMessage(const Message& message) {
    const ScopedLock hold(getLock());
    message_ = message.clone();
}

double Timer::getPeriodsSinceTick() const {
    const ScopedLock hold(stateLock_);
    return (System::getTime() - lastTick_) * 1000.0 / toQueuePeriod(period_);
}

// To the queue even a one-shot timer is periodic: one that had expired there could not be armed again.
void Timer::arm() {
    struct Callback {
        static void CALLBACK run(void* timer, BOOLEAN) { static_cast<Timer*>(timer)->onQueueCallback(); }
    };
    const DWORD period = toQueuePeriod(period_);
    const ULONG thread = mode_ == Mode::Periodic ? WT_EXECUTEINPERSISTENTTHREAD : WT_EXECUTEDEFAULT;
    if (handle_) {
        running_ = ChangeTimerQueueTimer(nullptr, handle_, period, period);
    } else {
        running_ = CreateTimerQueueTimer(&handle_, nullptr, Callback::run, this, period, period, thread);
        if (!running_) handle_ = nullptr;
    }
}

void Timer::onQueueCallback() {
    if (inCallback_.exchange(true)) return;  // Slow listeners miss ticks rather than pile up threads.
    runGuarded("timer tick", [this] {
        const ScopedLock hold(getLock());
        if (isDue()) tick();
    });
    inCallback_ = false;
}

// A callback that the queue issued before a restart may arrive after it, and must not cut the new period short.
bool Timer::isDue() const {
    const ScopedLock hold(stateLock_);
    return running_ && (System::getTime() - startTime_) * 1000.0 >= period_ / 2;
}

void Timer::tick() {
    {
        const ScopedLock hold(stateLock_);
        if (!running_) return;
        const double now = System::getTime();
        if (auto* times = dynamic_cast<TimerMessage*>(message_.get())) {
            times->period = nominalPeriod_;
            times->elapsed = now - startTime_;
            times->delta = now - lastTick_;
        }
        lastTick_ = now;
        if (isLastTick()) Timer::stop();  // Before the listeners run, so that they can start it again.
    }
    broadcast(*message_);
}

}  // namespace velk
