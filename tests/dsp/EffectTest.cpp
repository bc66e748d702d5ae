/*
 * Covers what effects have in common: announcing changes, processing pins, preparing, copying
 * properties and giving the same samples however the input is divided. A minimal effect that
 * doubles its input serves the tests of the base class, and a strip of real blocks serves those of
 * streaming, where a fresh strip is built for each run because the blocks carry state from call to
 * call.
 */
#include "dsp/Effect.h"

#include "dsp/ChangeCounter.h"
#include "dsp/analysis/SpectrumAnalyzerMunson.h"
#include "dsp/analysis/VUMeterPeak.h"
#include "dsp/mixing/Gainer.h"
#include "dsp/mixing/LatencyCompensator.h"
#include "dsp/shaping/Oversampler.h"
#include "dsp/shaping/WaveshaperChebyshev.h"
#include "plugin/io/IOPinMono.h"
#include "plugin/io/IOPinStereo.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

struct Doubler : Effect {
    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override {
        out.copyFrom(in);
        return out.scale(2).getValidCount();
    }
    bool prepare() override { return true; }
    bool isPrepared() const override { return isReady; }

    bool isReady = false;
};

TEST(Effect, OnlyARealChangeIsAnnounced) {
    Doubler effect;
    ChangeCounter changes(effect);
    const auto setAll = [&](bool bypass, int rate, int block, float spare) {
        effect.setFlag(EffectFlag::Bypass, bypass);
        effect.setSampleRate(rate);
        effect.setBlockSize(block);
        effect.setFloatA(spare);
        effect.setFloatB(spare);
        return changes.take();
    };
    // These are the values a new effect starts with, so setting them is no change.
    EXPECT_EQ(setAll(false, 44100, 1024, 1), 0);
    EXPECT_EQ(setAll(true, 48000, 64, 2), 5);
    EXPECT_EQ(setAll(true, 48000, 64, 2), 0);
    EXPECT_EQ(setAll(false, 48000, 64, 2), 1);
}

TEST(Effect, APinIsProcessedInTheChannelsThatBothSidesHave) {
    Signal left{1}, right{3}, result{0};
    const auto leftChannel = channelOn(left), rightChannel = channelOn(right), resultChannel = channelOn(result);
    IOPinStereo stereo(&leftChannel, &rightChannel);
    IOPinMono mono(&resultChannel);
    Doubler effect;
    EXPECT_EQ(effect.process(stereo), 0);
    // The left sample has been doubled in place to 2 and reaches the mono pin as 4. The right one
    // has no partner there and stays at the 6 of the first call.
    effect.process(stereo, mono);
    EXPECT_EQ(right[0], 6);
    EXPECT_EQ(result[0], 4);
}

TEST(Effect, TheEndOfAPreparationIsReportedOnce) {
    Doubler effect;
    effect.startPrepare();
    EXPECT_FALSE(effect.checkPrepared());
    effect.isReady = true;
    EXPECT_TRUE(effect.checkPrepared());
    EXPECT_FALSE(effect.checkPrepared());
}

TEST(Effect, ACopyHasPropertiesOfItsOwn) {
    Doubler effect;
    effect.setProperty(1, 7);
    // The copy is made before the erasure, so a property store shared by the two would lose the 7
    // in both.
    const Doubler copy = effect;
    effect.eraseProperty(1);
    EXPECT_EQ(effect.getProperty(1), 0);
    EXPECT_EQ(copy.getProperty(1), 7);
}

/// One of each block that a channel strip runs, those with ramps at the start of one.
std::vector<std::unique_ptr<Effect>> makeStrip() {
    std::vector<std::unique_ptr<Effect>> strip;
    // Hands back the block under its own type, so that setDelay() and the like can be called on it
    // after the strip has taken ownership as an Effect.
    const auto add = [&]<class Block>(std::unique_ptr<Block> block) -> Block& {
        return static_cast<Block&>(*strip.emplace_back(std::move(block)));
    };
    add(std::make_unique<FFT<float>>(
        nullptr, 4096, Framing{4, WindowShape::Hann, {Windowing::BeforeForward, Windowing::AfterInverse}}));
    add(std::make_unique<LatencyCompensator>()).setDelay(4096);
    add(std::make_unique<Gainer>()).setGain(0.3f);
    add(std::make_unique<Oversampler<WaveshaperChebyshev<3>, 16>>()).getProcessor().setCutoff(0.9f);
    add(std::make_unique<VUMeterPeak>());
    add(std::make_unique<SpectrumAnalyzerMunson>());
    return strip;
}

TEST(EffectSlow, EveryBlockSizeGivesTheSameSamplesWithoutAllocating) {
    const Signal input = makeNoise(120000);
    std::vector<Signal> expected;
    // Blocks of 512 give the reference for the sizes below.
    for (const auto& effect : makeStrip()) expected.push_back(render(*effect, input, 512));

    // Sizes that do not divide the 120000 samples, such as 13 and 8191, also leave a shorter block
    // at the end.
    for (const std::size_t blockSize : {1, 13, 1024, 8191, 100000}) {
        const auto strip = makeStrip();
        for (std::size_t i = 0; i < strip.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "effect " << i << " in blocks of " << blockSize);
            Signal output = input;
            // Created after the copy of the input, so that copy is not counted. The reset is
            // inside the count and must not allocate either.
            const AllocationCounter counter;
            processInBlocks(*strip[i], output, blockSize);
            strip[i]->reset();
            EXPECT_EQ(counter.getCount(), 0);
            // Exact equality is meant: splitting the input may not change even the rounding.
            EXPECT_EQ(findLargestDifference(output, expected[i]), 0);
        }
    }
}

TEST(Effect, ASeparateOutputGetsTheSameSamplesAndAResetForgetsThem) {
    // Two strips, because a block that has run once would start its second run with old samples in
    // it.
    const auto inPlace = makeStrip(), apart = makeStrip();
    for (std::size_t i = 0; i < apart.size(); ++i) {
        SCOPED_TRACE(i);
        Signal input = makeNoise(5000);
        // The channel has room for 6000 samples, so the returned count shows that the input's
        // length decides and not the output's capacity.
        IOChannel<float> output(6000);
        EXPECT_EQ(apart[i]->process(channelOn(input), output), 5000);
        EXPECT_EQ(samplesOf(output), render(*inPlace[i], input));
        EXPECT_EQ(input, makeNoise(5000));

        apart[i]->reset();
        // 5000 samples of silence outlast the delay of 4096, so anything left in the delay line or
        // the transform's rings would come out here.
        EXPECT_THAT(render(*apart[i], Signal(5000)), testing::Each(0));
    }
}

}  // namespace
}  // namespace velk::test
