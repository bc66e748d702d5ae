// What a listener hears from the product's DLL.

#include "dsp/bands/BandResponse.h"
#include "eq/Equalizer.h"
#include "host/Render.h"
#include "support/Signals.h"
#include "support/Wait.h"

#include <algorithm>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <set>

namespace ZVK::test {
namespace {

using host::Audio;
using velk::BandSettings;
using velk::BandType;

constexpr double kRate = 44100.0;
constexpr std::size_t kSecond = 44100;
constexpr std::size_t kImpulseAt = 4500;
// The height of the impulse once the running equalizer has passed it on, about 0.002 dB below one.
// Bypass must return it unchanged.
constexpr double kHannGain = 0.99976;

Audio stereo(Signal left, Signal right) {
    return {.channels = {std::move(left), std::move(right)}};
}

Audio tone(double hertz, float amplitude, std::size_t frames = kSecond) {
    return host::makeSine(frames, hertz, amplitude);
}

std::span<const float> secondHalf(const Signal& signal) {
    // Leaves out the first half, where filters and gains may still be settling.
    return std::span(signal).subspan(signal.size() / 2);
}

double decibelsAt(const Signal& signal, double hertz) {
    // The frequency is passed as cycles per frame, so this holds only for audio rendered at kRate.
    return toDecibels(measureAmplitude(secondHalf(signal), hertz / kRate));
}

bool isFinite(const Audio& audio) {
    // Stricter than the name says, since isSound() turns down subnormal samples too.
    return std::ranges::all_of(audio.channels, isSound);
}

/// The answer to an impulse of the given heights in the two channels.
Audio ping(Equalizer& equalizer, float left, float right) {
    // The impulse goes into the middle, which leaves 4500 frames on either side for an answer that
    // spreads both ways.
    Audio impulse = host::makeSilence(2 * kImpulseAt);
    impulse.channels[0][kImpulseAt] = left;
    impulse.channels[1][kImpulseAt] = right;
    return host::render(equalizer, impulse);
}

/// One bin of the spectrum of what ping() answered.
std::complex<double> spectrumAt(const Signal& answer, int bin) {
    std::complex<double> sum;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        // Time counts from the frame where the impulse went in, so an answer symmetric about that
        // frame has a phase of zero. Bin b stands for b * rate / 4096 Hz: at 44100 Hz, bin 93 is
        // about 1001 Hz.
        const double delay = static_cast<double>(i) - kImpulseAt;
        sum += std::polar(1.0, -2 * std::numbers::pi * bin * delay / kLatency) * static_cast<double>(answer[i]);
    }
    return sum;
}

BandSettings bell(float hertz, float decibels, BandType type = BandType::Bell) {
    // The values are positional and rely on the order of the fields in BandSettings. The gain is a
    // fraction of the same 48 dB that setBell() scales by, so 12 dB becomes 0.25.
    return {type, velk::BandCurve::Broad, hertz, decibels / 48, 48.0f, 1.0f, 0.5f};
}

BandSettings edge(BandType type, float hertz, float slope) {
    return {.type = type, .frequency = hertz, .slope = slope};
}

/// The bands' own responses, multiplied, against the measured one at third octaves from 200 Hz.
void expectCurve(const Signal& answer, std::initializer_list<BandSettings> bands, float rate = kRate) {
    // The product starts at one in every bin, so an empty list of bands expects a flat 0 dB.
    std::vector<float> product(2047, 1.0f), single(product.size());
    for (const BandSettings& band : bands) {
        velk::computeMagnitudeResponse(band, {{10.0f, rate / 2}}, single);
        std::ranges::transform(product, single, product.begin(), std::multiplies());
    }
    // The integer step widens with the bin: 19, 23, 28, 35 and so on up to 1456, roughly 205 Hz to
    // 15.7 kHz at 44100 Hz. At another rate the same bins stand for other frequencies.
    for (int bin = 19; bin < 1800; bin += bin / 4)
        EXPECT_NEAR(toDecibels(std::abs(spectrumAt(answer, bin))), toDecibels(product[bin]), 0.1) << "bin " << bin;
}

// GoogleTest builds a new fixture for each test, so every test starts with an equalizer of its own
// while the DLL stays loaded. The alias SoundSlow names a second suite, for which the set-up and
// tear-down of the suite run once more.
class Sound : public testing::Test {
protected:
    // Loading takes a second, so the tests of a suite share the DLL.
    static void SetUpTestSuite() { product = std::make_unique<InstalledProduct>(); }
    static void TearDownTestSuite() { product.reset(); }
    // A dialog fails the test even where the sound was right.
    void TearDown() override { EXPECT_TRUE(product->dialogs.getShown().empty()); }

    static inline std::unique_ptr<InstalledProduct> product;
    Equalizer equalizer{*product};
};

using SoundSlow = Sound;

TEST_F(Sound, AnImpulseComesOutAtTheReportedLatencyBypassedOrNot) {
    EXPECT_EQ(equalizer.getLatency(), kLatency);
    for (const bool bypass : {false, true}) {
        equalizer.setSwitch("Bypass", bypass);
        Audio output = host::process(equalizer, host::makeImpulse(2 * kLatency));
        for (Signal& channel : output.channels) {
            // Takes the peak out and leaves zero in its place, so that the next check sees only
            // the rest of the output. Bypassed, the tolerance is zero: the sample must come back
            // exactly.
            EXPECT_NEAR(std::exchange(channel[kLatency], 0.0f), bypass ? 1.0 : kHannGain, bypass ? 0.0 : 1e-4);
            EXPECT_LT(findLargestStep(channel), 1e-5f);
        }
    }
}

TEST_F(Sound, InStereoTheFirstChannelsBandsShapeBoth) {
    equalizer.setLowCut(0, 120, 6);
    equalizer.setBell(0, 2, 400, 4);
    equalizer.setSwitch("Shlf 1.3");
    equalizer.setBell(0, 3, 2000, -9);
    equalizer.setBell(0, 5, 9000, 5);
    equalizer.setSwitch("Shlf 1.6");
    equalizer.setHighCut(0, 14000, 24);
    // These settings belong to the second channel and must do nothing in stereo. A boost of 20 dB
    // would stand out plainly in the curve below.
    equalizer.setBell(1, 4, 1000, 20);
    equalizer.setSwitch("AutoGn 2");

    const Audio answer = ping(equalizer, 1.0f, 1.0f);
    // Compared exactly, not within a tolerance.
    EXPECT_EQ(answer.channels[0], answer.channels[1]);
    expectCurve(answer.channels[0], {edge(BandType::LowCut, 120, 6), bell(400, 4, BandType::LowShelf), bell(2000, -9),
                                     bell(9000, 5, BandType::HighShelf), edge(BandType::HighCut, 14000, 24)});
}

TEST_F(Sound, LeftRightAndMidSideGiveEachChannelItsOwnBands) {
    equalizer.setBell(0, 3, 1000, 9);
    equalizer.setBell(1, 4, 5000, -6);

    equalizer.setChoice("Channels", 1, 3);
    const Audio apart = ping(equalizer, 1.0f, 1.0f);
    expectCurve(apart.channels[0], {bell(1000, 9)});
    expectCurve(apart.channels[1], {bell(5000, -6)});

    equalizer.setChoice("Channels", 2, 3);
    // Equal channels hold no side signal and opposite ones no mid signal, so each ping reaches the
    // bands of one channel only. Both outputs then carry that one curve; the flipped sign of the
    // side on the right does not show in a magnitude.
    const Audio mid = ping(equalizer, 1.0f, 1.0f);
    const Audio side = ping(equalizer, 1.0f, -1.0f);
    for (const int channel : {0, 1}) {
        expectCurve(mid.channels[channel], {bell(1000, 9)});
        expectCurve(side.channels[channel], {bell(5000, -6)});
    }

    equalizer.setChoice("Channels", 0, 3);
    // Sound on the right alone shows that, back in stereo, the right channel takes the first
    // channel's bands and not its own.
    expectCurve(ping(equalizer, 0.0f, 1.0f).channels[1], {bell(1000, 9)});
}

TEST_F(SoundSlow, BandsKeepTheirFrequenciesAtAnotherRateAndComeBackWhenSwitchedOn) {
    equalizer.setBell(0, 3, 3000, 9);
    // setBell() also switches the band on, so it has to be switched off afterwards. The band is
    // off while the rate changes, and its settings must survive that.
    equalizer.setSwitch("On 1.4", false);
    equalizer.configure(96000.0f, 512);
    // With no bands expected, the curve is flat at any rate, so the default rate does no harm
    // here.
    expectCurve(ping(equalizer, 1.0f, 1.0f).channels[0], {});
    equalizer.setSwitch("On 1.4");
    expectCurve(ping(equalizer, 1.0f, 1.0f).channels[0], {bell(3000, 9)}, 96000.0f);
}

TEST_F(SoundSlow, ThePhaseIsLinearAtAmountZeroAndTurnsWithTheAmount) {
    equalizer.setBell(0, 3, 1000, 12);
    for (const float amount : {0.0f, 0.5f, -1.0f}) {
        // An amount from -1 to 1 becomes a position from 0 to 1: 0.5 gives 0.75, and -1 gives 0.
        equalizer.setParameter("Phase", 0.5f + amount / 2);
        const Signal answer = ping(equalizer, 1.0f, 1.0f).channels[0];
        // Bins 23 and 186 lie near 248 and 2003 Hz, on either side of the bell, where its phase
        // turns in opposite directions. At amount 0.5 the two are expected at 0.101 and -0.28
        // radians, at amount 0 both at zero.
        EXPECT_NEAR(std::arg(spectrumAt(answer, 23)), 0.202 * amount, 0.005);
        EXPECT_NEAR(std::arg(spectrumAt(answer, 186)), -0.560 * amount, 0.005);
        // The amount may turn the phase but must leave the magnitude alone.
        expectCurve(answer, {bell(1000, 12)});
    }
}

TEST_F(SoundSlow, TheOutputDoesNotDependOnTheBlockSize) {
    const Audio noise = host::makePinkNoise(120'000);
    const auto renderInBlocksOf = [&](int frames) {
        // A new instance for each size, because audio left over from an earlier run would spoil
        // the exact comparison.
        Equalizer fresh(*product);
        fresh.setSevenBands();
        fresh.setChoice("Channels", 2, 3);
        fresh.setSwitch("Dist On");
        return host::process(fresh, noise, {frames});
    };
    const Audio expected = renderInBlocksOf(512);
    // The sizes go well below and far above the 512 frames that the instance was opened with. None
    // but 1 divides evenly into 4096 or is a multiple of it, except 8192.
    for (const int frames : {1, 13, 8192, 100'000}) EXPECT_TRUE(renderInBlocksOf(frames) == expected) << frames;
}

TEST_F(SoundSlow, DynamicEQRelaxesABoostAndBringsInAnInvertedCutOnABurst) {
    // Only the second half is measured, so the dynamics have 15 seconds to settle on the quiet
    // noise but just a quarter of a second on the burst.
    const Audio quiet = stereo(makeNoise(30 * kSecond, 0.02f), makeNoise(30 * kSecond, 0.02f, 2));
    const Audio burst = stereo(makeNoise(kSecond / 2, 0.5f), makeNoise(kSecond / 2, 0.5f, 2));
    struct Case {
        double band, whenQuiet, onBurst;
        bool invertCuts;
    };
    // A boost of 12 dB is there in the quiet and gone on the burst. An inverted cut does the
    // reverse, absent until the burst brings it in, while a cut that is not inverted relaxes as
    // the boost does.
    for (const Case& each : {Case{12, 12, 0, true}, Case{-12, 0, -12, true}, Case{-12, -12, 0, false}}) {
        Equalizer fresh(*product);
        // The low Q makes the bell so broad that its gain hardly varies over the 1800 to 2200 Hz
        // measured below.
        fresh.setBell(0, 3, 2000, each.band, 0.1);
        fresh.setSwitch("Dyn On 1");
        fresh.setSwitch("DynInv 1", each.invertCuts);
        fresh.setParameter("DynAmt 1", 1.0f);
        fresh.setParameter("DynThr 1", 0.5f);
        const auto gainOn = [&](const Audio& input) {
            const Signal output = host::render(fresh, input).channels[0];
            double before = 0.0, after = 0.0;
            // One frequency of a noise is erratic, so twenty of them are summed before input and
            // output are compared.
            for (double hertz = 1800; hertz < 2200; hertz += 20) {
                before += measureAmplitude(secondHalf(input.channels[0]), hertz / kRate);
                after += measureAmplitude(secondHalf(output), hertz / kRate);
            }
            return toDecibels(after / before);
        };
        EXPECT_NEAR(gainOn(quiet), each.whenQuiet, 1.5);
        EXPECT_NEAR(gainOn(burst), each.onBurst, 1.5);
    }
}

TEST_F(SoundSlow, AutomaticGainUndoesABroadBoostOnBothChannels) {
    equalizer.setBell(0, 3, 1000, 9, 0.1);
    equalizer.setSwitch("AutoGn 1");
    const auto isLevel = [&] {
        const Audio output = host::render(equalizer, tone(1000, 0.1f));
        // An amplitude of 0.1 is -20 dB, so adding 20 leaves the error, which is near zero once
        // the boost is undone.
        return std::ranges::all_of(output.channels,
                                   [](const Signal& each) { return std::abs(decibelsAt(each, 1000) + 20) < 0.05; });
    };
    EXPECT_TRUE(waitFor(isLevel));  // The gain follows on a timer.

    equalizer.setSwitch("AutoGn 1", false);
    // Without the automatic gain the boost shows in full: -20 + 9 = -11 dB. The right channel is
    // read although only the first channel's band was set.
    EXPECT_NEAR(decibelsAt(host::render(equalizer, tone(1000, 0.1f)).channels[1], 1000), -11, 0.1);
}

TEST_F(SoundSlow, TheEqualizerShapesTheHarmonicsOnlyOfADistortionBeforeIt) {
    const auto harmonic = [&](int number) {
        return decibelsAt(host::render(equalizer, tone(1000, 0.5f)).channels[0], 1000.0 * number);
    };
    equalizer.setHighCut(0, 1200, 48);
    EXPECT_LT(harmonic(3), -90);
    equalizer.setSwitch("Dist On");
    // The distortion now adds a third harmonic at 3000 Hz, but it comes before the high cut, which
    // takes it away again.
    EXPECT_LT(harmonic(3), -80);

    equalizer.setSwitch("DistPost");
    equalizer.setSwitch("On 1.7", false);
    const double unfiltered = harmonic(3);
    // Switches the high cut back on, now at 2000 Hz: far enough above the 1000 Hz tone to drive
    // the distortion as before, yet below the third harmonic. The harmonic keeps its level because
    // it arises after the cut.
    equalizer.setHighCut(0, 2000, 48);
    EXPECT_NEAR(harmonic(3), unfiltered, 0.1);
    // Makes sure that the comparison above was between audible harmonics and not between two
    // silences.
    EXPECT_GT(unfiltered, -40);

    equalizer.setParameter("Warmth", 1.0f);
    // Full warmth trades the third harmonic for the second.
    EXPECT_GT(harmonic(2), -35);
    EXPECT_LT(harmonic(3), -90);
}

TEST_F(Sound, BypassFadesWithoutAStepToTheInputWithItsGain) {
    equalizer.setDecibels("In Gain", 6);
    equalizer.setDecibels("Out Gain", 12);
    const Audio level = stereo(Signal(2 * kLatency, 0.1f), Signal(2 * kLatency, 0.1f));
    // The output is dropped: it begins with the silence of the latency, whose end would count as a
    // step.
    host::process(equalizer, level);

    Signal heard;
    for (const bool bypass : {false, true, false}) {
        equalizer.setSwitch("Bypass", bypass);
        const Signal part = host::process(equalizer, level).channels[0];
        // Bypass keeps the input gain and leaves out the output gain, so 0.1 comes out at 0.2
        // instead of 0.8.
        EXPECT_NEAR(part.back(), bypass ? 0.2 : 0.8, 1e-3);
        heard.insert(heard.end(), part.begin(), part.end());
    }
    // Joining the parts lets a jump between two calls count as well. A straight fade over 50 ms,
    // or 2205 frames, covers the 0.6 between the levels in steps of about 0.00027.
    EXPECT_NEAR(findLargestStep(heard), 0.6 / (0.05 * kRate), 1e-5);
}

TEST_F(Sound, SilenceGivesSilenceAndResumingDropsTheOldAudio) {
    equalizer.switchEverythingOn();
    const Audio silence = host::makeSilence(2 * kLatency);
    EXPECT_TRUE(host::process(equalizer, silence) == silence);

    for (const bool bypass : {false, true}) {
        equalizer.setSwitch("Bypass", bypass);
        // One latency's worth of noise is still inside the equalizer when it is suspended. If it
        // were kept, it would come out in the silence that follows, bypassed or not.
        host::process(equalizer, host::makePinkNoise(kLatency));
        equalizer.suspend();
        equalizer.resume();
        EXPECT_TRUE(host::process(equalizer, silence) == silence);
    }
}

TEST_F(SoundSlow, ASampleThatIsNotFiniteCountsAsZero) {
    const auto renderWith = [&](float first, float second) {
        Audio input = host::makePinkNoise(4 * kLatency);
        input.channels[0][100] = first;
        input.channels[1][2001] = second;
        Equalizer fresh(*product);
        fresh.switchEverythingOn();
        // The automatic gain follows on a timer, so two runs could differ in it and never match
        // exactly.
        fresh.setSwitch("AutoGn 1", false);
        return host::process(fresh, input);
    };
    // Exact equality also rules out a NaN in the output, as a NaN equals nothing, not even itself.
    EXPECT_TRUE(renderWith(NAN, -INFINITY) == renderWith(0.0f, 0.0f));
}

TEST_F(SoundSlow, TheOutputIsFiniteForExtremeSettingsAtEveryRate) {
    std::mt19937 random(1);
    // The left channel comes close to the largest float, about 3.4e38, so that a gain above one
    // can overflow; the right stays at an ordinary level.
    const Audio loud = stereo(makeNoise(3 * kLatency, 3e38f), makeNoise(3 * kLatency, 1.0f));
    for (const float rate : {8000.0f, 22050.0f, 44100.0f, 192000.0f, 384000.0f}) {
        equalizer.configure(rate, 512);
        for (unsigned round = 0; round < 24; ++round) {
            // From all at the bottom, through mixtures, to all at the top.
            for (int index = 0; index < equalizer.getParameterCount(); ++index) {
                const std::string name = equalizer.getParameterName(index);
                // Bypass would take the signal around the processing that is under test.
                if (name == "Bypass" || name == "Program") continue;
                // The remainder runs from 0 to 22, so in round 0 it is never below the round and
                // in round 23 it always is. Names that begin with "On" are set to 1 in every
                // round, which keeps the bands in use.
                equalizer.setParameter(index, name.starts_with("On") || random() % 23 < round ? 1.0f : 0.0f);
            }
            ASSERT_TRUE(isFinite(host::process(equalizer, loud))) << rate << " Hz, round " << round;
        }
    }
}

TEST_F(SoundSlow, EveryFactoryPresetIsFiniteDistinctAndTheSameWhateverCameBefore) {
    const Audio noise = host::makePinkNoise(3 * kLatency);
    const int count = equalizer.getEffect().numPrograms;
    ASSERT_GT(count, 20);
    EXPECT_EQ(equalizer.getProgramName(), "Init");

    std::vector<Audio> outputs;
    for (int program = 0; program < count; ++program) {
        Equalizer fresh(*product);
        fresh.setProgram(program);
        equalizer.setProgram(program);
        // The shared instance was disturbed at the end of the round before, so a parameter that
        // the program fails to set differs here from the new instance.
        EXPECT_EQ(equalizer.getParameters(), fresh.getParameters()) << fresh.getProgramName();
        for (int index = equalizer.findParameter("Channels"); index < equalizer.getParameterCount(); ++index)
            equalizer.setParameter(index, 0.9f);

        const Audio output = host::render(fresh, noise);
        EXPECT_TRUE(isFinite(output)) << fresh.getProgramName();
        // Each output is held against all earlier ones, so two presets that sound the same fail at
        // the later one.
        EXPECT_EQ(std::ranges::count(outputs, output), 0) << fresh.getProgramName();
        outputs.push_back(output);
    }
}

TEST_F(Sound, ARestoredProjectSoundsAsItDid) {
    equalizer.setProgram(equalizer.findProgram("Wide Pad"));
    // Changes on top of the preset show that the chunk carries the settings themselves and not
    // just the choice of a program.
    equalizer.setBell(1, 2, 500, -7);
    equalizer.setParameter("Phase", 0.9f);
    for (const host::Chunk kind : {host::Chunk::Bank, host::Chunk::Program}) {
        Equalizer restored(*product);
        ASSERT_TRUE(restored.setChunk(kind, equalizer.getChunk(kind)));
        // Keeps the ping of the first round from sounding on into the second, where the restored
        // instance is new.
        equalizer.resume();
        EXPECT_TRUE(ping(restored, 1.0f, 0.0f) == ping(equalizer, 1.0f, 0.0f));
    }
}

TEST_F(Sound, HostsSeeDistinctShortNamesAndReadableValues) {
    std::set<std::string> names;
    for (int index = 0; index < equalizer.getParameterCount(); ++index) {
        const std::string name = equalizer.getParameterName(index);
        EXPECT_LE(name.size(), 8u);
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    // Comes to 115: 13 for the whole plug-in and 51 for each of two channels, of which 42 are
    // seven bands with six parameters each.
    EXPECT_EQ(names.size(), 13u + 2 * (1 + 7 * 6 + 2 + 6));

    equalizer.setBell(1, 3, 1000, -3.5, 0.7);
    const auto read = [&](const char* name) {
        const int index = equalizer.findParameter(name);
        return equalizer.getParameterDisplay(index) + " " + equalizer.getParameterLabel(index);
    };
    EXPECT_EQ(read("Freq 2.4"), "1000 Hz");
    EXPECT_EQ(read("Gain 2.4"), "-3.5 dB");
    // The space is the one that read() puts before the label, which is empty for Q.
    EXPECT_EQ(read("Q 2.4"), "0.70 ");
    // Nothing has set this parameter, so 50 % is what a new instance starts with.
    EXPECT_EQ(read("DynAmt 1"), "50 %");
}

}  // namespace
}  // namespace ZVK::test
