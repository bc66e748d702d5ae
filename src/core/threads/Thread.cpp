/*
 * Runs a worker that sleeps on a semaphore and delivers the stored message when it is woken. Both
 * trigger() and stop() release that semaphore, and quit_ tells the worker which was meant. After a
 * worker has been told to quit, start() joins it and makes a new one.
 */
#include "core/threads/Thread.h"

#include "core/Guarded.h"
#include "core/bus/Radio.h"

#include <array>
#include <process.h>
#include <windows.h>

namespace velk {

// The semaphore's maximum count of 1 is what merges triggers.
Thread::Thread(Radio* target, const Message& message, Start when)
    : target_(target), message_(message.clone()), when_(when), wake_(CreateSemaphoreW(nullptr, 0, 1, nullptr)) {
    start();
}

Thread::~Thread() {
    stop();
    join();
}

void Thread::start() {
    struct Entry {
        static unsigned __stdcall run(void* thread) {
            static_cast<Thread*>(thread)->run();
            return 0;
        }
    };
    if (!wake_ || (thread_ && !quit_)) return;
    join();
    WaitForSingleObject(wake_.get(), 0);  // Drops a wake-up that was meant for the worker before.
    quit_ = false;
    suspended_ = true;
    thread_.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Entry::run, this, 0, nullptr)));
    if (thread_ && when_ == Start::Now) trigger();
}

void Thread::stop() {
    quit_ = true;
    suspended_ = true;
    ReleaseSemaphore(wake_.get(), 1, nullptr);
}

void Thread::trigger() {
    suspended_ = false;
    ReleaseSemaphore(wake_.get(), 1, nullptr);
}

// On a worker still wanted, the first call only marks it and answers false; a later one waits out
// a delivery, also answering false.
bool Thread::trySuspend() {
    if (!suspended_.exchange(true)) return false;
    if (!busy_) return true;
    while (busy_) SwitchToThread();
    return false;
}

void Thread::setPriority(Priority priority) {
    static constexpr std::array kLevels{
        THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    const auto index = static_cast<std::size_t>(priority);
    // The level belongs to the current thread; one made by a later start() begins at normal again.
    if (thread_) SetThreadPriority(thread_.get(), index < kLevels.size() ? kLevels[index] : THREAD_PRIORITY_NORMAL);
}

void Thread::run() {
    // The first test catches a quit during the delivery, the second one that came while the worker
    // slept.
    while (!quit_ && WaitForSingleObject(wake_.get(), INFINITE) == WAIT_OBJECT_0 && !quit_) {
        busy_ = true;
        runGuarded("deferred work", [this] {
            if (target_ && !target_->receive(*message_)) quit_ = true;
        });
        busy_ = false;
    }
}

void Thread::join() {
    if (thread_) WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
}

}  // namespace velk
