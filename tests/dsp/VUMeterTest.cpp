/*
 * Checks how level meters rise, fall, hold their peak and average power. Times are passed in as
 * arguments instead of waited for, so seconds of needle movement are worked out at once. The RMS
 * meter is fed sample by sample, with counts taken as fractions of the sample rate.
 */
#include "core/System.h"
#include "dsp/analysis/VUMeterPeak.h"
#include "dsp/analysis/VUMeterRMS.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace velk::test {
namespace {

TEST(MeterBallistics, EachModeRisesAndFallsAtItsRate) {
    const struct {
        MeterMode mode;
        float riseTime, risen, fallTime, fallen;
    } cases[] = {
        {MeterMode::SlowPeak, 0.005f, 0.8f, 1.5f, 0.0992f},      {MeterMode::ProgramPeak, 0.01f, 0.8f, 2.8f, 0.0625f},
        {MeterMode::ProgramPeakAlt, 0.01f, 0.8f, 2.8f, 0.0625f}, {MeterMode::Volume, 0.3f, 0.9f, 0.3f, 0.1f},
        {MeterMode::FastPeak, 0.001f, 0.4507f, 0.3f, 0.1f},
    };
    for (const auto& [mode, riseTime, risen, fallTime, fallen] : cases) {
        EXPECT_NEAR(MeterBallistics(mode).follow(0, 1, riseTime), risen, 1e-4);
        EXPECT_NEAR(MeterBallistics(mode).follow(1, 0, fallTime), fallen, 1e-4);
    }
}

TEST(VUMeter, TheLevelStopsAtTheCeilingAndFallsWithoutInputWhileThePeakIsHeld) {
    VUMeterPeak meter;
    // Well after the meter's creation, so that the needle has had time to rise fully by the first
    // measurement.
    const double start = System::getTime() + 10;
    meter.measure(3, start);
    EXPECT_EQ(meter.getLevel(start), 2);
    // The level falls to a tenth in 0.3 seconds, here from the ceiling of 2.
    EXPECT_NEAR(meter.getLevel(start + 0.3), 0.2, 1e-5);
    // A time before the last measurement leaves the level as it is.
    EXPECT_EQ(VUMeterPeak(meter).getLevel(start - 1), 2);

    meter.measure(0.5f, start + 0.9);
    // The 3 outlasts a smaller value 0.9 seconds later but gives way to one after 1.1.
    EXPECT_EQ(meter.getPeak(), 3);
    meter.measure(0.25f, start + 1.1);
    EXPECT_EQ(meter.getPeak(), 0.25f);

    meter.setMode(MeterMode::Volume);
    EXPECT_EQ(meter.getLevel(), 0);
    EXPECT_EQ(meter.getPeak(), 0);
}

TEST(VUMeter, ANegativeOverloadIsMeasured) {
    VUMeterPeak meter;
    const Signal block{0.1f, -1.5f, 0.2f};
    EXPECT_EQ(render(meter, block), block);
    EXPECT_EQ(meter.getPeak(), 1.5f);
    EXPECT_EQ(meter.accumulate(0.5f, -0.75f), 0.75f);
}

TEST(VUMeterRMS, TheMeanSquareCoversFiftyMillisecondsAtAnyRate) {
    for (const int rate : {44100, 192000}) {
        VUMeterRMS meter;
        meter.setSampleRate(rate);
        meter.setWindowTime(50);
        const auto feed = [&](float sample, int count) {
            for (int i = 1; i < count; ++i) meter.accumulate(0, sample);
            return meter.accumulate(0, sample);
        };
        // Ten of the fifty milliseconds hold 0.25, the square of 0.5, so the mean is a fifth of
        // that.
        EXPECT_FLOAT_EQ(feed(0.5f, rate / 100), 0.05f);
        EXPECT_FLOAT_EQ(feed(-0.5f, rate / 10), 0.25f);
        // Fifty milliseconds of zeros must empty the window exactly, with no rounding residue left
        // in the sum.
        EXPECT_EQ(feed(0, rate / 20), 0);
    }
}

}  // namespace
}  // namespace velk::test
