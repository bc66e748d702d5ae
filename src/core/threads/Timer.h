#pragma once

#include "core/Win32Types.h"
#include "core/bus/Radio.h"
#include "core/bus/TimerMessage.h"

#include <atomic>
#include <memory>

namespace velk {

/// Broadcasts a message from a thread of the system's timer queue, periodically or once.
///
/// A tick holds the timer's lock while the listeners run. Starting, restarting and stopping without waiting never
/// take that lock, so they are safe anywhere, inside a tick too. Whatever waits for a tick (tuning in or out,
/// `stop(Wait::Yes)`, the destructor) must not be called under a lock that a listener takes.
class Timer : public Radio {
public:
    enum class Mode { Periodic, OneShot };
    enum class Start { Later, Now };
    enum class Wait { No, Yes };

    Timer(Module* owner, const Message& message, double periodMs, Mode mode = Mode::Periodic,
          Start when = Start::Later);
    /// The copy has no listeners, and runs if the source does.
    Timer(const Timer& other);
    Timer& operator=(const Timer&) = delete;
    /// Waits for a tick in progress, so a timer must not be destroyed by its own listener.
    ~Timer() override;

    /// [any thread] Does nothing while the timer runs.
    virtual void start();
    /// [any thread] Begins a new period now.
    virtual void restart();
    /// [any thread] No tick begins after this; with `Wait::Yes` none is in progress either.
    virtual void stop(Wait wait = Wait::No);
    [[nodiscard]] virtual bool isRunning() const;

    /// Tunes this timer out of `station`, and stops it if nobody listens to it.
    virtual void tuneOutAndStop(Radio* station);

    /// [any thread] A running timer begins a period of the new length now.
    void setPeriod(double milliseconds);
    [[nodiscard]] int getPeriod() const;

    void setMessage(const Message& message);

protected:
    /// Delivers one tick. The caller holds the timer's lock.
    virtual void tick();
    /// Whether the timer stops with the tick that is being delivered.
    [[nodiscard]] virtual bool isLastTick() const { return mode_ == Mode::OneShot; }

    /// Ends all ticks for good. A class that overrides tick() calls this first in its destructor.
    void shutDown();

    [[nodiscard]] double getPeriodsSinceTick() const;
    [[nodiscard]] Message& getMessage() { return *message_; }

private:
    void arm();
    void onQueueCallback();
    [[nodiscard]] bool isDue() const;

    const double nominalPeriod_;  ///< Milliseconds, as constructed; what the ticks report.
    const Mode mode_;
    std::unique_ptr<Message> message_;  ///< Guarded by the radio's lock.
    std::atomic<bool> inCallback_ = false;

    mutable CriticalSection stateLock_;  ///< Guards what follows; never held while listeners run.
    HANDLE handle_ = nullptr;            ///< Kept from the first start on, so that the destructor can wait on it.
    bool running_ = false;
    bool shutDown_ = false;
    double period_;           ///< Milliseconds.
    double startTime_ = 0.0;  ///< Seconds of System::getTime().
    double lastTick_ = 0.0;
};

}  // namespace velk
