/*
 * Exercises timers, animations, the worker thread, the critical section and two buffers between
 * threads. Tests of senders tune a Listener in or pass it as the target, then poll with waitFor()
 * until enough was heard, so they do not rest on exact timing. Where nothing more may arrive, they
 * let another timer tick for a while and count again. The buffer tests run a second thread against
 * the test's own.
 */
#include "Listener.h"
#include "core/System.h"
#include "core/bus/SystemMessage.h"
#include "core/threads/SampleRing.h"
#include "core/threads/Thread.h"
#include "core/threads/TimerAnimation.h"
#include "core/threads/TripleBuffer.h"
#include "core/threads/WindowTimer.h"
#include "gui/Window.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <windows.h>

namespace velk::test {
namespace {

const TimerMessage kTick(nullptr, fourCC("test"));
const SystemMessage kWork(nullptr, SystemCode::DeferredWork);

/// Lets enough time pass for a 5 ms timer to tick several times, if it still would.
void letTimersRun() {
    // The clock is declared before the timer and so destroyed after it, which keeps a late tick
    // from reaching a dead listener. A failed assertion here leaves just this helper; the calling
    // test goes on.
    Listener clock;
    Timer timer(nullptr, kTick, 5, Timer::Mode::Periodic, Timer::Start::Now);
    clock.tuneIn(&timer);
    ASSERT_TRUE(waitFor([&] { return clock.heard >= 5; }));
}

TEST(Timer, TicksWithItsTimesUntilStopped) {
    std::atomic<bool> timesAreSound = true;
    Listener listener([&](const Message& message) {
        const auto& tick = *message.as<TimerMessage>();
        if (tick.period != 1e6 || tick.delta <= 0.0 || tick.elapsed < tick.delta) timesAreSound = false;
    });
    // With this first period the test would wait for many minutes, so the three ticks prove that
    // setPeriod() takes effect on a running timer.
    Timer timer(nullptr, kTick, 1e6);
    listener.tuneIn(&timer);
    timer.start();
    timer.setPeriod(5);
    ASSERT_TRUE(waitFor([&] { return listener.heard >= 3; }));

    // Without the wait, a tick still under way could raise the count after it is read on the next
    // line.
    timer.stop(Timer::Wait::Yes);
    const int heard = listener.heard;
    letTimersRun();
    EXPECT_EQ(listener.heard, heard);
    EXPECT_TRUE(timesAreSound);
}

TEST(Timer, AOneShotFiresOnceForEachStartAlsoFromItsOwnTick) {
    Timer timer(nullptr, kTick, 5, Timer::Mode::OneShot);
    Listener listener;
    // Restarts the timer from inside its first tick, when heard is still 0. The second tick finds
    // 1 and does not restart, so exactly two are expected.
    listener.reaction = [&](const Message&) {
        if (listener.heard == 0) timer.start();
    };
    listener.tuneIn(&timer);
    timer.start();
    ASSERT_TRUE(waitFor([&] { return listener.heard >= 2; }));
    letTimersRun();
    EXPECT_EQ(listener.heard, 2);
    EXPECT_FALSE(timer.isRunning());
}

TEST(Timer, DestructionWaitsForATickEvenAfterAStopThatDidNot) {
    std::atomic<bool> ticking = false;
    Listener slow([&](const Message&) {
        ticking = true;
        System::sleep(50);
    });
    {
        Timer timer(nullptr, kTick, 1);
        slow.tuneIn(&timer);
        timer.start();
        ASSERT_TRUE(waitFor([&] { return ticking.load(); }));
        // Returns without waiting, possibly while the listener still sleeps. The destructor at the
        // end of the block has to wait for that tick, because the listener refers to locals of
        // this test.
        timer.stop();
    }
    EXPECT_GE(slow.heard, 1);
}

TEST(WindowTimer, OfAWindowWithoutAHandleLeavesNoTimerBehind) {
    const Window window;
    { const WindowTimer timer(window, 5); }
    // A Windows timer set without a window handle belongs to the thread and posts WM_TIMER to its
    // queue. The pause gives such a timer time to expire before the queue is searched.
    System::sleep(50);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "a timer of the thread ticks";
}

TEST(TimerAnimation, RisesToItsEndValueOrJumpsThereWhenStopped) {
    std::vector<float> values;
    // The vector has no lock of its own, so the test waits for the animation to finish with stop()
    // before it reads the values.
    Listener listener([&](const Message& message) { values.push_back(message.data.asFloat()); });
    TimerAnimation animation(nullptr, kTick, 2.0f, 3.0f, 10, 100);
    listener.tuneIn(&animation);
    animation.start();
    ASSERT_TRUE(waitFor([&] { return !animation.isRunning(); }));
    animation.stop();  // Delivers nothing now, but waits for the last tick.
    EXPECT_TRUE(std::ranges::is_sorted(values));
    // The end value was delivered when the animation ran out, and the later stop() must not
    // deliver it again.
    EXPECT_EQ(std::ranges::count(values, 3.0f), 1);
    EXPECT_EQ(values.back(), 3.0f);

    values.clear();
    // So long that the animation cannot reach its end by itself: cancel() must then deliver
    // nothing, and stop() just the end value.
    animation.setDuration(10'000'000);
    animation.start();
    animation.cancel();
    EXPECT_TRUE(values.empty());
    animation.start();
    animation.stop();
    EXPECT_EQ(values, std::vector{3.0f});
}

TEST(Thread, DeliversForEachTriggerUntilTheTargetDeclines) {
    Listener target;
    Thread worker(&target, kWork, Thread::Start::Now);
    // The first delivery comes from Start::Now, without a trigger. Waiting until the worker is
    // idle also keeps the change of answer below from racing with a delivery.
    ASSERT_TRUE(waitFor([&] { return target.heard == 1 && !worker.isBusy(); }));
    target.answer = false;
    worker.trigger();
    ASSERT_TRUE(waitFor([&] { return target.heard == 2 && !worker.isBusy(); }));
    // The target declined the previous delivery, which ended the worker's deliveries, so this
    // trigger must have no effect.
    worker.trigger();
    letTimersRun();
    EXPECT_EQ(target.heard, 2);
}

TEST(Thread, DestructionWaitsForADelivery) {
    std::atomic<bool> working = false;
    Listener target([&](const Message&) {
        working = true;
        System::sleep(50);
    });
    {
        const Thread worker(&target, kWork, Thread::Start::Now);
        // The block is left while the target still sleeps, so a count of 1 afterwards shows that
        // the destructor waited.
        ASSERT_TRUE(waitFor([&] { return working.load(); }));
    }
    EXPECT_EQ(target.heard, 1);
}

TEST(CriticalSection, DefersActionsUntilTheOutermostLeave) {
    CriticalSection lock;
    bool ranWithLockFree = false;
    {
        const ScopedLock outer(lock);
        {
            const ScopedLock inner(lock);
            // The lock is tried from another thread, because the thread that owns a critical
            // section can enter it again and would learn nothing. The temporary jthread joins at
            // the end of its statement, so the flag is set before the action returns.
            lock.defer([&] { std::jthread([&] { ranWithLockFree = static_cast<bool>(ScopedTryLock(lock)); }); });
        }
        EXPECT_FALSE(ranWithLockFree);
    }
    EXPECT_TRUE(ranWithLockFree);
}

TEST(TripleBuffer, TheReaderSeesWholeValuesInOrderAndEndsOnTheLast) {
    constexpr int kLast = 50'000;
    TripleBuffer<std::array<int, 64>> buffer;
    // Declared after the buffer, so that the thread is joined before the buffer is destroyed, also
    // when an assertion leaves the test early.
    const std::jthread writer([&] {
        for (int value = 1; value <= kLast; ++value) {
            buffer.draft().fill(value);
            buffer.publish();
        }
    });
    for (int previous = 0; previous < kLast; std::this_thread::yield()) {
        const auto& values = buffer.latest();
        // Each published array holds one number 64 times, so a mixture would reveal a read during
        // a write. The reader may skip values but not go back, and the loop ends just when the
        // last one arrives.
        ASSERT_EQ(std::ranges::count(values, values.front()), std::ssize(values));
        ASSERT_GE(values.front(), previous);
        previous = values.front();
    }
}

TEST(SampleRing, CarriesEverySampleInOrderAcrossItsEnd) {
    std::vector<float> sent(20'000), received(sent.size());
    std::iota(sent.begin(), sent.end(), 0.0f);
    SampleRing ring(200);
    const std::jthread producer([&] {
        // push() and pop() answer how many samples they moved, which may be fewer than offered,
        // and the rest is offered again. Pieces of 137 and 101 do not divide the size of 200, so
        // the wrap falls at changing places within a piece.
        for (std::span<const float> rest = sent; !rest.empty(); std::this_thread::yield())
            rest = rest.subspan(ring.push(rest.first(std::min<std::size_t>(rest.size(), 137))));
    });
    for (std::span<float> rest = received; !rest.empty(); std::this_thread::yield())
        rest = rest.subspan(ring.pop(rest.first(std::min<std::size_t>(rest.size(), 101))));
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace velk::test
