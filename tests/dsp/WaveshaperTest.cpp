/*
 * Checks the harmonic waveshaper, the halfband filter and the oversampler that runs the shaper at
 * a higher rate. The filter is compared with a plain sample-by-sample model, and the shaper is
 * judged by the amplitude of single frequencies in its answer to a sine. The remaining tests cover
 * changes over time: gliding weights, bypass fades, block sizes and settings changed from another
 * thread. Cutoff, weights and bypass take effect gradually, so many tests first render some audio
 * to let the glides end.
 */
#include "dsp/shaping/HalfbandDesign.h"
#include "dsp/shaping/Oversampler.h"
#include "dsp/shaping/WaveshaperChebyshev.h"
#include "support/Signals.h"

#include <gmock/gmock.h>
#include <thread>

namespace velk::test {
namespace {

using Shaper = WaveshaperChebyshev<3>;
using OversampledShaper = Oversampler<Shaper, 16>;

/// The amplitude at `probe` in the settled answer to a full-scale tone.
double measureResponse(Effect& effect, double tone, double probe) {
    const Signal output = render(effect, makeSine(16384, tone));
    // The first 8192 samples are left out, as glides and filters are still settling in them.
    return measureAmplitude(std::span(output).last(8192), probe);
}

/// One path of the halfband filter: eight allpass sections, sample by sample, with a delay after the fourth.
Signal filterThroughPath(Signal signal, std::size_t path) {
    std::array<float, 16> coefficients{};
    designHalfband(0.001, coefficients);
    // The coefficients of the two paths alternate in the array, so even places belong to path 0
    // and odd ones to path 1. The first four indices are the sections before the delay and the
    // last four those after it.
    for (const std::size_t index : {0, 4, 8, 12, 2, 6, 10, 14}) {
        float x1 = 0, y1 = 0;
        // A first-order allpass, y = c * (x - y1) + x1. The exchange hands out the previous input
        // and stores the current one before x is overwritten with the output.
        for (float& x : signal) x = y1 = (x - y1) * coefficients[index + path] + std::exchange(x1, float{x});
        if (index == 12) signal = delayed(signal, 1);
    }
    return signal;
}

TEST(Halfband, TheCoefficientsRiseFromNearZeroToNearOne) {
    std::array<float, 16> coefficients{};
    designHalfband(0.001, coefficients);
    EXPECT_NEAR(coefficients.front(), 0.045505, 1e-6);
    EXPECT_NEAR(coefficients.back(), 0.998629, 1e-6);
    EXPECT_TRUE(std::ranges::is_sorted(coefficients));
}

TEST(Halfband, BothDirectionsEqualTwoPlainAllpassChains) {
    // Two different signals, so that a swap of the even and odd samples, or of the two paths,
    // would show.
    const Signal first = makeNoise(100), second = makeNoise(100, 0.5f, 2);
    const Signal firstEven = filterThroughPath(first, 0), firstOdd = filterThroughPath(first, 1);
    const Signal secondEven = filterThroughPath(second, 0);
    Signal interleaved, expectedUp, expectedDown;
    for (std::size_t i = 0; i < 100; ++i) {
        interleaved.insert(interleaved.end(), {first[i], second[i]});
        expectedUp.insert(expectedUp.end(), {firstEven[i], firstOdd[i]});
        // Going down, the paths are crossed: the earlier sample of a pair takes path 1 and the
        // later one path 0, and the result is their mean.
        expectedDown.push_back(0.5f * (firstOdd[i] + secondEven[i]));
    }
    Signal up(200), down(100);
    HalfbandFilter(0.001).upsample(first, up);
    HalfbandFilter(0.001).downsample(interleaved, down);
    EXPECT_LT(findLargestDifference(up, expectedUp), 1e-6);
    EXPECT_LT(findLargestDifference(down, expectedDown), 1e-6);
}

TEST(Waveshaper, EachWeightAddsItsOwnHarmonic) {
    for (const auto& [second, third] : {std::pair(0.0f, 0.0f), {0.25f, 0.0f}, {0.0f, 0.125f}}) {
        OversampledShaper effect;
        // The highest cutoff, so that the tone goes through the shaping whole.
        effect.getProcessor().setCutoff(1);
        effect.getProcessor().setWeights({1, second, third});
        EXPECT_NEAR(measureResponse(effect, 0.02, 0.02), 1, 0.002);
        // For a full-scale tone at 0.02 the harmonics lie at 0.04 and 0.06, and their amplitudes
        // are the weights themselves. Neither a fourth harmonic nor a constant offset may appear.
        EXPECT_NEAR(measureResponse(effect, 0.02, 0.04), second, 0.002);
        EXPECT_NEAR(measureResponse(effect, 0.02, 0.06), third, 0.002);
        EXPECT_LT(measureResponse(effect, 0.02, 0.08), 1e-5);
        EXPECT_LT(measureResponse(effect, 0.02, 0), 1e-3);
    }
}

TEST(Waveshaper, AToneFarAboveTheCutoffPassesClean) {
    Shaper shaper;
    shaper.setCutoff(0.25f);
    EXPECT_NEAR(measureResponse(shaper, 0.2, 0.2), 1, 0.005);
    EXPECT_LT(measureResponse(shaper, 0.2, 0.4), 1e-5);
}

TEST(Waveshaper, OversamplingTakesTheAliasOfAHighThirdHarmonicDownBySeventyDecibels) {
    Shaper plain;
    OversampledShaper oversampled;
    plain.setCutoff(1);
    oversampled.getProcessor().setCutoff(1);
    // The third harmonic of 0.23 lies at 0.69, above half the rate, and folds back to 1 - 0.69 =
    // 0.31.
    constexpr double kTone = 0.23, kAlias = 1 - 3 * kTone;
    EXPECT_GT(toDecibels(measureResponse(plain, kTone, kAlias)), -14);
    EXPECT_LT(toDecibels(measureResponse(oversampled, kTone, kAlias)), -84);
}

TEST(Waveshaper, SilenceStaysSilentWhileTheWeightsChange) {
    OversampledShaper effect;
    for (const float weight : {0.5f, 0.0f, 0.4f}) {
        effect.getProcessor().setWeights({1, weight, weight});
        EXPECT_THAT(render(effect, Signal(3000)), testing::Each(0));
    }
}

TEST(Waveshaper, ItsBypassGlidesToACopyWithoutAStepAndKeepsWeightsSetMeanwhile) {
    // One period fills the signal exactly, so repeated renders join without a break.
    const Signal tone = makeSine(512, 1.0 / 512);
    Shaper shaper;
    shaper.setCutoff(1);
    for (int i = 0; i < 8; ++i) (void)render(shaper, tone);
    shaper.setFlag(EffectFlag::Bypass, true);
    // The flag shows only once the glide has ended, which the next render of 512 samples brings
    // about.
    EXPECT_TRUE(shaper.getFlags().isEmpty());
    EXPECT_NEAR(render(shaper, tone).back(), tone.back(), 0.002);
    EXPECT_TRUE(shaper.getFlags().has(EffectFlag::Bypass));

    shaper.setWeights({1, 0.5f, 0});
    EXPECT_EQ(render(shaper, tone), tone);
    shaper.setFlag(EffectFlag::Bypass, false);
    EXPECT_NEAR(measureResponse(shaper, 0.02, 0.04), 0.5, 0.005);
}

TEST(Oversampler, AudioFromBeforeABypassIsNotHeardAfterIt) {
    OversampledShaper effect;
    (void)render(effect, makeNoise(3000));
    effect.setFlag(EffectFlag::Bypass, true);
    (void)render(effect, makeNoise(3000));
    effect.setFlag(EffectFlag::Bypass, false);
    // Exact zeros are asked for, so even a faint tail of the noise left in the filters would fail.
    EXPECT_THAT(render(effect, Signal(3000)), testing::Each(0));
}

TEST(Oversampler, ItFadesWithoutAStepToAnExactCopyAndBack) {
    const Signal tone = makeSine(16000, 0.001, 0.8);
    OversampledShaper effect;
    effect.getProcessor().setCutoff(1);
    Signal output = tone;
    // Parts 0 and 2 are shaped, and parts 1 and 3 are bypassed. The last is 4300 long, because 3 *
    // 3900 + 4300 makes up the 16000 samples.
    for (std::size_t part = 0; part < 4; ++part) {
        effect.setFlag(EffectFlag::Bypass, part % 2 == 1);
        processInBlocks(effect, std::span(output).subspan(part * 3900, part < 3 ? 3900 : 4300), 100);
    }
    const auto differenceIn = [&](std::size_t begin, std::size_t end) {
        return findLargestDifference(std::span(output).subspan(begin, end - begin),
                                     std::span(tone).subspan(begin, end - begin));
    };
    // The fade takes 2205 frames: just before its end the output still differs from the input, and
    // from there on it is an exact copy.
    EXPECT_GT(differenceIn(3900 + 2100, 3900 + 2205), 0);
    EXPECT_EQ(differenceIn(3900 + 2205, 7800), 0);
    // Taken 2700 frames after the shaper came back, so that the fade is over and the shaping is
    // fully heard.
    EXPECT_GT(differenceIn(10500, 11700), 0.1);
    EXPECT_LT(findLargestStep(output), 2.5f * findLargestStep(tone));
}

TEST(Oversampler, TheOutputDoesNotDependOnTheBlockSizes) {
    const Signal noise = makeNoise(6000, 0.9f);
    const auto shapeInBlocks = [&](std::size_t frames) {
        OversampledShaper effect;
        effect.getProcessor().setWeights({1, 0.5f, 0.3f});
        effect.getProcessor().setCutoff(0.6f);
        (void)render(effect, makeNoise(4096));  // Until every glide has ended.
        Signal output = noise;
        processInBlocks(effect, output, frames);
        return output;
    };
    const Signal whole = shapeInBlocks(noise.size());
    for (const std::size_t frames : {1, 2, 3, 5, 7, 9, 17, 255, 257, 1000}) {
        // Compared bit for bit, so a block boundary must not change even the rounding.
        EXPECT_EQ(shapeInBlocks(frames), whole) << frames << " frames a block";
    }
}

TEST(OversamplerSlow, SettingsMayChangeOnAnotherThreadWhileItRuns) {
    OversampledShaper effect;
    // Declared after the effect, so the thread is stopped and joined before the effect is
    // destroyed.
    const std::jthread automation([&](const std::stop_token& stop) {
        for (int i = 0; !stop.stop_requested(); ++i) {
            effect.getProcessor().setCutoff(i % 2 == 0 ? 0.5f : 0.7f);
            effect.getProcessor().setWeights({1, static_cast<float>(i % 3) / 4, 0.1f});
            effect.setFlag(EffectFlag::Bypass, i % 7 == 0);
        }
    });
    // The bound of 3 is loose, as the settings in force at a given sample are not known, but it
    // rejects runaway values, and FloatNear does not match NaN.
    EXPECT_THAT(render(effect, makeNoise(400000), 32), testing::Each(testing::FloatNear(0, 3)));
}

}  // namespace
}  // namespace velk::test
