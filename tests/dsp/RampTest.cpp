/*
 * Checks that changes of gain and mix run as straight ramps without jumps, whatever the block
 * lengths. Constant input makes the output equal to the ramp itself, so single samples can be
 * compared with fractions such as 127/256. The last test needs a running plugin, because a fade
 * time in seconds has to follow the host's rate.
 */
#include "dsp/mixing/Crossfader.h"
#include "dsp/mixing/Gainer.h"
#include "dsp/mixing/ValueSmoother.h"
#include "support/PluginTest.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

TEST(ValueSmoother, StepsLeadToTheTargetAndTheLastIsStretchedOverItsBlock) {
    ValueSmoother ramp(512);
    ramp.setTarget(1);
    EXPECT_FLOAT_EQ(ramp.step(100), 1.0f / 512);
    EXPECT_FLOAT_EQ(ramp.getCurrent(), 100.0f / 512);
    ramp.step(400);
    EXPECT_FALSE(ramp.isDone());
    // After 500 of 512 frames only 12 steps are left, and they are spread over the 100 frames of
    // this block, so that the ramp ends at the block's end.
    EXPECT_FLOAT_EQ(ramp.step(100), 12.0f / 512 / 100);
    EXPECT_TRUE(ramp.isDone());
    EXPECT_EQ(ramp.step(100), 0);
    EXPECT_EQ(ramp.getCurrent(), 1);
}

TEST(ValueSmoother, ItGoesToTheAlternateAndBackEvenWithoutALength) {
    ValueSmoother ramp(0);
    ramp.setTarget(3);
    ramp.setAlternate(7);
    ramp.toggleAlternate(true);
    EXPECT_EQ(ramp.getCurrent(), 7);
    ramp.toggleAlternate(false);
    EXPECT_EQ(ramp.getCurrent(), 3);
}

TEST(Gainer, ItStartsAtUnityAndEveryChangeIsARampWithoutAStep) {
    Gainer gainer;
    Signal heard;
    const auto listen = [&](std::size_t length) {
        const Signal block = render(gainer, Signal(length, 1.0f), 100);
        heard.insert(heard.end(), block.begin(), block.end());
        return heard.back();
    };
    EXPECT_EQ(listen(600), 1);
    gainer.setGain(0);
    // The first sample still has the old gain, so sample 256 is 1 - 256/512. For the same reason a
    // whole ramp takes 513 samples to show its end.
    EXPECT_EQ(listen(257), 0.5f);
    gainer.setGain(0.25f);
    EXPECT_EQ(listen(513), 0.25f);

    gainer.setFlag(EffectFlag::Bypass, true);
    // A gain set while bypassed is refused, and the returned flags say so: afterwards the gain
    // goes back to 0.25, not to 0.5.
    EXPECT_TRUE(gainer.setGain(0.5f).has(EffectFlag::Bypass));
    EXPECT_EQ(listen(513), 1);
    gainer.setFlag(EffectFlag::Bypass, false);
    EXPECT_EQ(listen(513), 0.25f);
    EXPECT_LE(findLargestStep(heard), 1.0f / 512);
}

/// The mix, sample by sample.
Signal fade(Crossfader& fader, std::size_t length) {
    Signal zeros(length), ones(length, 1.0f);
    auto first = channelOn(zeros);
    // The first channel is both input and output. As it holds zeros and the other ones, the result
    // is the fader's position.
    fader.process(first, channelOn(ones), first);
    return zeros;
}

TEST(Crossfader, AFadeIsLinearAndTurnsBackFromWhereItIs) {
    Crossfader fader;
    EXPECT_THAT(fade(fader, 10), testing::Each(0));
    fader.setTarget(1);
    EXPECT_THAT(fade(fader, 3), testing::ElementsAre(0, 1.0f / 256, 2.0f / 256));
    EXPECT_EQ(fade(fader, 125).back(), 127.0f / 256);
    EXPECT_FALSE(fader.isDone());

    fader.setTarget(0);
    const Signal back = fade(fader, 300);
    EXPECT_EQ(back[0], 0.5f);
    EXPECT_EQ(back[256], 0);
    // Turning back at one half still takes 256 frames, so the slope is half that of a full fade.
    EXPECT_LE(findLargestStep(back), 1.0f / 512);
    EXPECT_TRUE(fader.isDone());
}

using CrossfaderInAPlugin = PluginTest;

TEST_F(CrossfaderInAPlugin, TheFadeTimeFollowsTheHostsRate) {
    startPlugin("");
    Crossfader fader(module());
    fader.setFadeTime(0.05f);
    for (const auto& [rate, target] : {std::pair(44100, 1.0f), {96000, 0.0f}}) {
        host->setSampleRate(rate);
        fader.setTarget(target);
        const Signal mix = fade(fader, 6000);
        EXPECT_EQ(std::ranges::find(mix, target) - mix.begin(), rate / 20);
    }
}

}  // namespace
}  // namespace velk::test
