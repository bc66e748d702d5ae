/*
 * Runs known constants and seeded noise through a delay line, a mid/side coder, a mixer and a
 * resampler and compares the results with values worked out by hand. The pin tests build their
 * input with makePin, apply one operation and check the frames with expectValues. The delay and
 * resampler tests work on plain signals, where sample-for-sample equality can be asked for.
 */
#include "dsp/mixing/LatencyCompensator.h"
#include "dsp/mixing/MidSide.h"
#include "dsp/mixing/Mixer.h"
#include "dsp/mixing/Resampler.h"
#include "plugin/io/IOPinConfig.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using testing::ElementsAre;

/// A mono or stereo pin whose channels each repeat one value.
std::unique_ptr<IOPin> makePin(const Signal& values) {
    // One value gives a mono pin, and another count a stereo one. The 7 frames in use are fewer
    // than the 16 of the pin's size.
    auto pin = IOPinConfig(values.size() == 1 ? PinKind::Mono : PinKind::Stereo, 1).getPin(0)->clone();
    pin->setSize(16);
    pin->setFrameCount(7);
    for (int i = 0; i < pin->getChannelCount(); ++i) std::ranges::fill(pin->getChannel(i)->samples(), values[i]);
    return pin;
}

// The 7 here must stay equal to the frame count that makePin sets.
void expectValues(const IOPin& pin, const Signal& values) {
    for (int i = 0; i < pin.getChannelCount(); ++i) {
        EXPECT_LT(findLargestDifference(pin.getChannel(i)->samples(), Signal(7, values[i])), 1e-6) << "channel " << i;
    }
}

TEST(LatencyCompensator, ItDelaysByAtLeastOneFrameAndANewBlockSizeLosesNothing) {
    const Signal input = makeNoise(3000);
    for (const auto& [asked, delay] : {std::pair(100, 100), {2500, 2500}, {0, 1}, {-5, 1}}) {
        LatencyCompensator compensator;
        compensator.setDelay(asked);
        Signal output = input;
        processInBlocks(compensator, std::span(output).first(200), 64);
        compensator.setBlockSize(16);
        // These 2800 samples go in as a single call, far above the block size of 16 just set,
        // while the first 200 are still on their way through the delay.
        processInBlocks(compensator, std::span(output).subspan(200), 2800);
        EXPECT_EQ(output, delayed(input, delay));

        // After a reset, a stretch that is only fed still comes out in its turn.
        compensator.reset();
        output = input;
        compensator.feed(IOChannel<float>(1500, output.data()));
        processInBlocks(compensator, std::span(output).subspan(1500), 1000);
        const Signal expected = delayed(input, delay);
        // The comparison starts at 1500 because feeding gives no output, so the samples before
        // that are still the input.
        EXPECT_TRUE(std::equal(output.begin() + 1500, output.end(), expected.begin() + 1500));
    }
}

TEST(MidSide, DecodingRestoresWhatWasEncoded) {
    const auto pin = makePin({1, 0.25f}), decoded = makePin({0, 0});
    // The side is half of right minus left: (0.25 - 1) / 2 = -0.375, and the mid is (1 + 0.25) / 2
    // = 0.625.
    EXPECT_EQ(MSEncoder().process(*pin), 7);
    expectValues(*pin, {0.625f, -0.375f});
    EXPECT_EQ(MSDecoder().process(*pin, *decoded), 7);
    expectValues(*decoded, {1, 0.25f});
}

TEST(Mixer, GainAndPanApplyAndThePanLawOnlyBetweenMonoAndStereo) {
    // With gain 2 and a law of one half, a mono 1 panned to 0.75 gives 2 * 0.5 = 1 on the right,
    // and the left is halved again to 0.5. From stereo to stereo the law is left out: at 0.25 the
    // left stays at 2 * 1 and the right becomes 2 * 3 * 0.5 = 3.
    const struct {
        Signal source;
        float pan;
        Signal expected;
    } cases[] = {
        {{1}, 0, {2}},       {{1}, 0.5f, {1, 1}},     {{1}, 0.75f, {0.5f, 1}},
        {{1, 3}, 0.5f, {4}}, {{1, 3}, 0.25f, {2, 3}}, {{1, 3}, 0, {2, 0}},
    };
    Mixer mixer;
    mixer.setPanLaw(PanLaw::Minus6dB);
    for (auto [source, pan, expected] : cases) {
        // The 9 must be gone after set, which overwrites; mix then adds the same amount once more,
        // hence the doubling.
        const auto destination = makePin(Signal(expected.size(), 9.0f));
        mixer.set(*destination, *makePin(source), 2, pan);
        expectValues(*destination, expected);
        mixer.mix(*destination, *makePin(source), 2, pan);
        for (float& value : expected) value *= 2;
        expectValues(*destination, expected);
    }
    for (const auto& [law, gain] : {std::pair(PanLaw::Minus3dB, 0.7071068f), {PanLaw::Compromise, 0.5857864f}}) {
        const auto destination = makePin({0, 0});
        mixer.setPanLaw(law);
        mixer.mix(*destination, *makePin({1}), 1, 0.5f);
        expectValues(*destination, {gain, gain});
    }
}

TEST(Mixer, TheSofterSumsLeaveRoomForWhatIsThere) {
    Mixer mixer;
    mixer.setSoftness(0.5f);
    // The source brings 2 to the -0.5 already there. Add and Soft take it in full, while Ducked
    // lets only 1.5 of it in.
    for (const auto& [mode, sum] : {std::pair(SumMode::Add, 1.5f), {SumMode::Soft, 1.5f}, {SumMode::Ducked, 1.0f}}) {
        const auto destination = makePin({-0.5f});
        mixer.setSumMode(mode);
        mixer.mix(*destination, *makePin({1}), 2, 0.5f);
        expectValues(*destination, {sum});
    }
}

Signal resample(ResampleMode mode, int rate, const Signal& input) {
    Resampler resampler(nullptr, mode, rate);
    return render(resampler, input, input.size());
}

TEST(Resampler, AtHalfTheRateEveryOtherSampleIsHeldOrBridged) {
    const Signal input{1, 9, 3, 9, 5, 9};
    EXPECT_THAT(resample(ResampleMode::Hold, 22050, input), ElementsAre(1, 1, 3, 3, 5, 5));
    // The sample between 1 and 3 becomes their mean, 2. After the 5 no later kept sample exists to
    // bridge to, so it is held.
    EXPECT_THAT(resample(ResampleMode::Linear, 22050, input), ElementsAre(1, 2, 3, 4, 5, 5));
}

TEST(Resampler, AtTheHostsRateOrAboveNothingIsLostAndAtNoRateNothingBreaks) {
    const Signal input = makeNoise(2000);
    for (const auto mode : {ResampleMode::Hold, ResampleMode::Linear}) {
        EXPECT_EQ(resample(mode, 44100, input), input);
        EXPECT_EQ(resample(mode, 96000, input), input);
        EXPECT_THAT(resample(mode, 0, input), testing::Each(input[0]));
    }
}

}  // namespace
}  // namespace velk::test
