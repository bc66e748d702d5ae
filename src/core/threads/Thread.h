#pragma once

#include "core/UniqueHandle.h"
#include "core/bus/Message.h"

#include <atomic>
#include <memory>

namespace velk {

/// A worker that hands one stored message to one radio's `receive` each time it is triggered.
/// It ends when it is stopped, or when `receive` answers false.
class Thread {
public:
    enum class Start { OnTrigger, Now };
    enum class Priority { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };

    Thread(Radio* target, const Message& message, Start when);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    /// Waits for a delivery in progress, so the target destroys its worker before anything that `receive` uses.
    ~Thread();

    /// Starts the worker unless it is alive; the constructor does this.
    void start();
    /// [any thread] Asks the worker to end after the delivery in progress; does not wait.
    void stop();

    /// [any thread] Asks for a delivery. Triggers that arrive before the worker wakes merge into one.
    void trigger();

    /// Marks the worker as not wanted until the next trigger.
    void suspend() { suspended_ = true; }
    /// Works towards a suspended, idle worker, waiting for a delivery if need be; true when it already was.
    bool trySuspend();

    [[nodiscard]] bool isSuspended() const { return suspended_; }
    [[nodiscard]] bool isBusy() const { return busy_; }

    void setPriority(Priority priority);

private:
    void run();
    void join();

    Radio* const target_;
    const std::unique_ptr<Message> message_;
    const Start when_;
    UniqueHandle wake_;
    UniqueHandle thread_;
    std::atomic<bool> suspended_ = true;
    std::atomic<bool> quit_ = false;
    std::atomic<bool> busy_ = false;
};

}  // namespace velk
