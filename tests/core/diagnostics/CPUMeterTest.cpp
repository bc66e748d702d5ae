/*
 * Checks the load that CPUMeter derives from the time between beginSection() and endSection(),
 * less any pause, over the interval between two updates. The first test calls update() itself,
 * while the second leaves that to the timer behind initialize().
 */
#include "core/diagnostics/CPUMeter.h"

#include "core/System.h"
#include "gui/Color.h"
#include "support/AllocationCounter.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

/// Answers the seconds that `action` took.
template <class Action> double timed(Action action) {
    const double start = System::getTime();
    action();
    return System::getTime() - start;
}

TEST(CPUMeter, TheLoadIsTheShareOfTheIntervalInsideSections) {
    CPUMeter meter(1);
    double busy = 0.0, paused = 0.0;
    const auto work = [] { System::sleep(15); };
    const test::AllocationCounter counter;

    // However late the thread is woken, what was measured from inside and from outside bounds the load.
    const double whole = timed([&] {
        meter.update();
        meter.beginSection();
        busy += timed(work);
        meter.pauseSection();
        paused += timed([] { System::sleep(70); });
        meter.resumeSection();
        busy += timed(work);
        meter.endSection();
        meter.update();
    });

    EXPECT_EQ(counter.getCount(), 0);
    // The sleeps lie within the sections and the updates within the whole, so busy / whole cannot
    // exceed the load. The pause is shorter than the time really spent outside, which gives the
    // upper bound. With sleeps of 15, 70 and 15 ms both are near 0.3.
    EXPECT_GE(meter.getAverage(), busy / whole);
    EXPECT_LE(meter.getAverage(), (whole - paused) / whole);
    // No section ran since the last update, and with a length of 1 this empty interval replaces
    // the measured one.
    meter.update();
    EXPECT_EQ(meter.getPeak(), 0.0);
}

TEST(CPUMeter, ItsTimerFillsTheHistoryAndACopyOutlivesIt) {
    auto meter = std::make_unique<CPUMeter>(1000);
    meter->initialize();
    ASSERT_TRUE(test::waitFor([&] {
        meter->beginSection();
        System::sleep(2);
        meter->endSection();
        return meter->getPeak() > 0.0;
    }));

    // Copied while the original's timer is still running. The copy must keep its own history, as
    // the original is destroyed next.
    const CPUMeter copy(*meter);
    meter.reset();
    EXPECT_GT(copy.getPeak(), 0.0);
}

TEST(CPUMeter, LoadsShowAsATrafficLight) {
    EXPECT_EQ(CPUMeter::getLoadColor(0.49f), Color(0, 255, 0));
    EXPECT_EQ(CPUMeter::getLoadColor(0.5f), Color(255, 255, 0));
    EXPECT_EQ(CPUMeter::getLoadColor(0.75f), Color(255, 0, 0));
}

}  // namespace
}  // namespace velk
