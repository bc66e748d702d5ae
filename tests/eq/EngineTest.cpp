// The equalizer inside this program, where other layouts can be had and allocations and locks counted.

#include "eq/Engine.h"

#include "core/System.h"
#include "eq/Keys.h"
#include "eq/QuickInfo.h"
#include "storage/Dictionary.h"
#include "support/AllocationCounter.h"
#include "support/Files.h"
#include "support/LockCounter.h"
#include "support/PluginTest.h"
#include "support/Recorder.h"
#include "support/Signals.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <memory>
#include <thread>
#include <vector>

namespace ZVK::test {
namespace {

using namespace velk::test;
using velk::PinKind;
using velk::Source;

constexpr double kRate = 44100.0;
// About 0.37 seconds. Gains are measured over the second half, so that filters and glides can
// settle in the first.
constexpr std::size_t kLength = 16384;
/// Enough listeners to find one that the engine precedes.
constexpr std::size_t kMostListeners = 256;

// Runs the equalizer in a test host and gives the tests short ways to its engine, to one channel's
// parameters and to the gain at a frequency. The usual order is to choose a layout, set parameters
// and then measure. Choosing a layout replaces the host, so references to the engine or to
// parameters must be fetched again afterwards.
class EqualizerEngine : public PluginTestOf<QuickInfo> {
protected:
    EqualizerEngine() {
        installation.copyResources(getStageFolder() + "\\Resources");
        // The plugin has to start after the resources are in place, as the one running until now
        // started without them.
        restartPlugin();
    }

    void useLayout(PinKind input, PinKind output) {
        // The old host goes first; assignment alone would build the new one while the old one
        // still existed.
        host.reset();
        host = std::make_unique<TestHost>(makeLayout(input, output));
    }

    // Looked up on each call, so it stays right after a restart. The cast to a reference throws if
    // the engine is of another type.
    Engine& engine() const { return dynamic_cast<Engine&>(*module()->getEngine()); }

    // The section and the parameter must exist, as neither pointer is checked. Parameters without
    // bands use band 0.
    velk::Parameter& ofChannel(int channel, std::string_view name, int band = 0) const {
        return *settings().findSection(Key::Outputs, channel)->findParameter(name, band);
    }

    // Sets the fourth band only. The values go in as text from the host, the source that leaves
    // the band's switch alone, so a test of switching has to set its knobs by itself.
    void setBell(int channel, const char* hertz, const char* decibels) const {
        ofChannel(channel, Key::Frequency, 3).setText(hertz, Source::Host);
        ofChannel(channel, Key::Gain, 3).setText(decibels, Source::Host);
    }

    /// In decibels, for each output.
    std::vector<double> measureGains(double hertz) const {
        const auto inputs = static_cast<std::size_t>(host->getIOConfig().getInputChannelCount());
        std::vector<double> gains;
        // The same tone goes to all inputs, so with two inputs the mid carries it and the side is
        // silent.
        for (const Signal& output : host->process(Audio(inputs, makeSine(kLength, hertz / kRate))))
            gains.push_back(toDecibels(measureAmplitude(std::span(output).last(kLength / 2), hertz / kRate)));
        return gains;
    }
};

using EqualizerEngineSlow = EqualizerEngine;

// Also fails if the number of outputs differs from the number of values given.
auto areNear(std::initializer_list<double> decibels) {
    return testing::Pointwise(testing::DoubleNear(0.1), std::vector(decibels));
}

TEST_F(EqualizerEngine, MonoHasOneChannelAndAnIdOfItsOwn) {
    EXPECT_EQ(plugin().getUniqueID(), velk::fourCC("ZVK2"));
    useLayout(PinKind::Mono, PinKind::Mono);
    EXPECT_EQ(plugin().getUniqueID(), velk::fourCC("ZVK1"));
    // The lookup of a band on a channel that the layout lacks gives null.
    EXPECT_EQ(engine().getBand(1, 0), nullptr);
    setBell(0, "2000", "6");
    EXPECT_THAT(measureGains(2000), areNear({6.0}));
}

TEST_F(EqualizerEngine, EachBandHasATypeThatNoHostOrPresetSees) {
    velk::Dictionary program;
    settings().writeValues(program, velk::Scope::Module);
    EXPECT_THAT(program.print(),
                testing::AllOf(testing::HasSubstr("EQCurve"), testing::Not(testing::HasSubstr("EQMode"))));
    for (int channel = 0; channel < 2; ++channel) {
        for (int band = 0; band < ChannelStrip::kBandCount; ++band) {
            const velk::Parameter* type =
                settings().findSection(Key::Outputs, channel)->findParameter(Key::EQMode, band);
            ASSERT_NE(type, nullptr);
            // Valid host indices end at the count minus one, so an index equal to the count marks
            // a parameter that the host cannot reach.
            EXPECT_EQ(type->getHostIndex(), plugin().getHostParameterCount());
        }
    }
}

TEST_F(EqualizerEngine, AMonoInputFeedsBothOutputsScaledOnceAndRefusesMidSide) {
    useLayout(PinKind::Mono, PinKind::Stereo);
    // A value of 0.5 is 6 dB here. Scaling the input once for each output would give 12.
    parameter(Key::InputGain).setFloat(0.5f, Source::Host);
    setBell(1, "2000", "-12");
    // In mode 0 both outputs follow the first channel, so the second channel's cut is not heard.
    EXPECT_THAT(measureGains(2000), areNear({6.0, 6.0}));
    for (const float mode : {1.0f, 2.0f}) {
        parameter(Key::ChannelMode).setFloat(mode, Source::Host);
        // Mode 1 gives the second output its own curve, 6 - 12 = -6. Mode 2 sounds the same, since
        // with a single input it is refused.
        EXPECT_THAT(measureGains(2000), areNear({6.0, -6.0}));
    }
}

TEST_F(EqualizerEngine, KeepsTheChannelModeAndTheDistortionsPlaceWhereOthersCanReadThem) {
    // Built without a parameter change after it, so the values must be there from construction on.
    const Engine fresh(module());
    EXPECT_TRUE(fresh.hasValue(Engine::kChannelModeKey));
    EXPECT_TRUE(fresh.hasValue(Engine::kDistortsAfterEQKey));
    EXPECT_EQ(fresh.getValue<long>(Engine::kChannelModeKey), 0);
    EXPECT_FALSE(fresh.getValue<bool>(Engine::kDistortsAfterEQKey));

    // Starts from 0 and ends there, so each of the three steps is a real change.
    for (const long mode : {2, 1, 0}) {
        parameter(Key::ChannelMode).setFloat(static_cast<float>(mode), Source::Host);
        EXPECT_EQ(engine().getValue<long>(Engine::kChannelModeKey), mode);
    }
    for (const bool after : {true, false}) {
        parameter(Key::HarmDistPostEQ).setFloat(after ? 1.0f : 0.0f, Source::Host);
        EXPECT_EQ(engine().getValue<bool>(Engine::kDistortsAfterEQKey), after);
    }
}

TEST_F(EqualizerEngine, AMidSideThatOneInputCannotHaveLeavesTheModeItsParameterAndTheBankAsTheyWere) {
    useLayout(PinKind::Mono, PinKind::Stereo);
    settings().setLong(Key::ChannelMode, 1, Source::Editor);
    setBell(1, "2000", "-12");
    const std::vector<double> before = measureGains(2000);
    ASSERT_THAT(before, areNear({0.0, -12.0}));
    {
        // Listeners hear a broadcast in the order of their addresses. Those that come before the engine and one that
        // comes after it must all hear the mode in force last.
        std::vector<std::unique_ptr<const Recorder>> listeners;
        // std::less orders pointers to unrelated objects reliably, which the plain < operator does
        // not promise.
        const auto isBeforeEngine = [this](const Recorder* listener) {
            return std::less<const void*>()(listener, &engine());
        };
        // Stops at the first listener that lies after the engine, or at the limit if none does.
        // The earlier ones are kept alive, so that their addresses are not handed out again.
        while (listeners.size() < kMostListeners && (listeners.empty() || isBeforeEngine(listeners.back().get())))
            listeners.push_back(std::make_unique<const Recorder>(parameter(Key::ChannelMode)));
        settings().setLong(Key::ChannelMode, 2, Source::Editor);  // as the menu sets it
        // Each hears the refused 2 once and then the 1 that was put back, so a display that
        // follows the parameter ends on the right mode.
        for (const auto& heard : listeners)
            EXPECT_THAT(heard->getData(velk::ParameterCode::ValueChanged), testing::ElementsAre(2, 1));
    }
    EXPECT_THAT(measureGains(2000), testing::Pointwise(testing::DoubleNear(0.1), before));

    // The bank is written after the refusal and read into a new host, so a refused mode left in
    // the saved state would come back here.
    velk::Dictionary bank;
    plugin().write(bank);
    useLayout(PinKind::Mono, PinKind::Stereo);
    ASSERT_TRUE(plugin().read(bank));
    EXPECT_EQ(settings().getLong(Key::ChannelMode), 1);
    EXPECT_THAT(measureGains(2000), testing::Pointwise(testing::DoubleNear(0.1), before));
}

TEST_F(EqualizerEngine, OtherLayoutsAreMatchedToOnesThatItCanRun) {
    const auto match = [](PinKind input, PinKind output) {
        const velk::IOConfig layout = PluginInfo().matchIOConfig(makeLayout(input, output));
        return std::pair(layout.getInputChannelCount(), layout.getOutputChannelCount());
    };
    EXPECT_EQ(match(PinKind::Mono, PinKind::Stereo), std::pair(1, 2));
    // Surround is cut down to two inputs but keeps eight outputs. The mono and stereo layouts
    // around it are taken as asked.
    EXPECT_EQ(match(PinKind::Surround51, PinKind::Surround51), std::pair(2, 8));
    EXPECT_EQ(match(PinKind::Stereo, PinKind::Mono), std::pair(2, 1));

    useLayout(PinKind::Stereo, PinKind::Mono);
    parameter(Key::ChannelMode).setFloat(2.0f, Source::Host);
    // The single output carries the mid, which for equal inputs is the tone itself, hence 0 dB.
    EXPECT_THAT(measureGains(2000), areNear({0.0})) << "there is no second output for the side";
}

TEST_F(EqualizerEngine, ANewInstanceSoundsLikeTheUsersDefaultPreset) {
    setBell(0, "2000", "9");
    velk::Dictionary bank;
    plugin().write(bank);
    const std::string path = installation.writeResource("Mine.xml", bank.print());
    // The preference must be stored before the restart, since it is the newly started instance
    // that has to load the preset.
    ASSERT_TRUE(velk::Mission::getUserPreferences().setString("DefaultPresets", path).succeeded());

    restartPlugin();
    // Only the first channel's band was set, but the preset is in stereo mode, where both outputs
    // follow that channel.
    EXPECT_THAT(measureGains(2000), areNear({9.0, 9.0}));
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("FFT latency at buffer size 4096 is 4096 samples"));
}

TEST_F(EqualizerEngine, OnlyAnEditSwitchesItsOwnBandOrTheDynamicEQOn) {
    const std::array<std::pair<std::string_view, std::string_view>, 2> knobsAndSwitches{
        {{Key::Frequency, Key::BandActive}, {Key::DynamicEQThreshold, Key::DynamicEQEnabled}}};
    for (const auto& [knob, onOff] : knobsAndSwitches) {
        // The host moves the knob to 0.3 and the editor to 0.4, so both are real changes and only
        // their source decides whether the switch goes on.
        ofChannel(0, knob).setNormalized(0.3f, Source::Host);
        EXPECT_EQ(ofChannel(0, onOff).getFloat(), 0.0f);
        ofChannel(0, knob).setNormalized(0.4f, Source::Editor);
        EXPECT_EQ(ofChannel(0, onOff).getFloat(), 1.0f);
        EXPECT_EQ(ofChannel(1, onOff).getFloat(), 0.0f);
    }
}

TEST_F(EqualizerEngine, AutomaticGainShowsWhatItApplies) {
    setBell(0, "2000", "12");
    ofChannel(0, Key::AutoGainEnabled).setFloat(1.0f, Source::Host);
    // Held until the end of the test. Otherwise the timer could change the gain between reading
    // the shown value and measuring the sound.
    const velk::ScopedLock keepsTheTimerOut(plugin().getLock());
    const double shown = ofChannel(0, Key::AutoGainAmount).getFloat();
    // A boost of 12 dB makes the sound louder, so the automatic gain must be negative. It is shown
    // in decibels and adds directly to the bell's gain.
    EXPECT_LT(shown, -1.0);
    EXPECT_THAT(measureGains(2000), areNear({12.0 + shown, 12.0 + shown}));
}

TEST_F(EqualizerEngine, LeavingStereoGivesTheSecondChannelItsOwnAutomaticGainAtOnce) {
    // Its bands get back the values that its response was built from, so nothing is rebuilt; yet the first channel's
    // gain, which it had while linked, must give way to one that makes up for its own cut.
    settings().setLong(Key::ChannelMode, 1, Source::Host);
    setBell(0, "2000", "12");
    setBell(1, "500", "-9");
    for (const int channel : {0, 1}) ofChannel(channel, Key::AutoGainEnabled).setFloat(1.0f, Source::Host);
    // In stereo the second channel is linked to the first and takes over its automatic gain.
    settings().setLong(Key::ChannelMode, 0, Source::Host);

    // With the timer held off, only the change of mode itself can bring the gain up to date.
    const velk::ScopedLock keepsTheTimerOut(plugin().getLock());
    settings().setLong(Key::ChannelMode, 1, Source::Host);
    const double shown = ofChannel(1, Key::AutoGainAmount).getFloat();
    // The second channel only cuts, so its own gain must be positive, while the linked one made up
    // for a boost.
    EXPECT_GT(shown, 0.5);
    EXPECT_NEAR(measureGains(500)[1], -9 + shown, 0.1);
}

TEST_F(EqualizerEngine, TheDynamicCurveRisesAtTheFrequencyThatStandsOut) {
    for (const auto& [name, value] : {std::pair{Key::DynamicEQEnabled, 1.0f},
                                      {Key::DynamicEQAmount, 1.0f},
                                      {Key::DynamicEQThreshold, 0.3f},
                                      {Key::DynamicEQRate, 0.0f},
                                      {Key::DynamicEQSmoothing, 0.0f}})
        ofChannel(0, name).setFloat(value, Source::Host);
    // Quiet noise first gives the bins a low average for the tone to stand out from. The two
    // channels get different noise.
    host->process({makeNoise(kLength, 0.01f), makeNoise(kLength, 0.01f, 2)});
    host->process({makeSine(kLength / 2, 2000 / kRate), makeSine(kLength / 2, 2000 / kRate)});

    const std::span<const float> gains = engine().getDynamicCurve(0);
    const auto peak = static_cast<double>(std::ranges::max_element(gains) - gains.begin());
    // 2000 / 44100 * 4096 is 185.8, the bin of the tone.
    EXPECT_NEAR(peak, 2000 / kRate * 4096, 2.0);
    EXPECT_NEAR(gains[static_cast<std::size_t>(peak)], 1.0, 0.01);
    for (const double hertz : {200.0, 1000.0, 4000.0, 15000.0})
        EXPECT_LT(gains[static_cast<std::size_t>(hertz / kRate * 4096)], 0.1) << hertz;
}

TEST_F(EqualizerEngine, TheAnalyzerHearsOneStreamWhateverTheBlockSize) {
    plugin().setBlockSize(64);
    // Only the left input carries the tone, and blocks of 64 are far shorter than a frame, so
    // frames must be put together from many blocks.
    host->process({makeSine(kLength, 100 / kRate), Signal(kLength)});
    std::vector<float> spectrum;
    engine().getSpectrumAnalyzer()->getSpectrum(spectrum);
    const auto peak = std::ranges::max_element(spectrum, {}, [](float part) { return std::abs(part); });
    // Real and imaginary parts alternate, so half the index is the bin: 100 / 44100 * 4096 is 9.3.
    EXPECT_NEAR(static_cast<double>((peak - spectrum.begin()) / 2), 100 / kRate * 4096, 1.0);
}

TEST_F(EqualizerEngine, TheAnalyzerShowsEachSignalThatASectionProcessesAndNoneCancels) {
    const Signal tone = makeSine(kLength, 100 / 4096.0);  // whole periods in a hop, and so in the whole
    const auto scaled = [&](float gain) {
        Signal signal = tone;
        for (float& sample : signal) sample *= gain;
        return signal;
    };
    const auto measure = [](velk::SpectrumAnalyzer& analyzer) {
        std::vector<float> spectrum;
        analyzer.getSpectrum(spectrum);
        // Bin 100 has its two parts at 200 and 201.
        return toDecibels(std::hypot(spectrum[200], spectrum[201]));
    };
    velk::SpectrumAnalyzerMunson alone;
    std::ignore = render(alone, tone);
    std::ignore = measure(alone);  // frames that begin in the silence before
    std::ignore = render(alone, tone);
    // The level of the tone in an analyzer of one signal. The cases are compared with it, so the
    // loudness weighting cancels out.
    const double reference = measure(alone);

    struct Case {
        const char* name;
        float mode;  // Stereo, Left/Right, Mid/Side
        float left, right;
        double decibels;
    };
    // With the tone in one of two signals, the mean of the powers is one half, which is -3.01 dB.
    // Tones in antiphase must read like tones in phase; a plain sum would cancel them. In mode 2
    // equal inputs leave the side silent, and opposite inputs the mid.
    for (const auto& [name, mode, left, right, decibels] :
         {Case{"in phase", 0, 1, 1, 0.0}, Case{"in antiphase", 0, 1, -1, 0.0},
          Case{"on the left alone", 1, 1, 0, -3.01}, Case{"on the right alone", 0, 0, 1, -3.01},
          Case{"in the side alone", 2, 1, -1, -3.01}, Case{"in the mid alone", 2, 1, 1, -3.01}}) {
        parameter(Key::ChannelMode).setFloat(mode, Source::Host);
        // The first pass carries the analyzer past the change of signal. Its frames are read away
        // before the second, which alone is measured.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) std::ignore = measure(*engine().getSpectrumAnalyzer());  // frames that begin elsewhere
            host->process({scaled(left), scaled(right)});
        }
        EXPECT_NEAR(measure(*engine().getSpectrumAnalyzer()) - reference, decibels, 0.1) << name;
    }

    parameter(Key::Bypass).setFloat(1.0f, Source::Host);
    host->process({tone, tone});
    std::vector<float> spectrum;
    engine().getSpectrumAnalyzer()->getSpectrum(spectrum);
    // The measurement of the last case used up the frames before it, so whatever showed here would
    // have come from the bypassed audio.
    EXPECT_THAT(spectrum, testing::Each(0.0f)) << "it stands still while bypassed";
}

TEST_F(EqualizerEngine, TheMetersCatchAPeakInABlockBetweenTheirUpdates) {
    constexpr int kFrames = 16;
    ChannelStrip strip(module(), settings().findSection(Key::Outputs, 0));
    strip.setBlockSize(kFrames);
    velk::IOChannel<float> in(kFrames), out(kFrames);
    in.setValidCount(kFrames);
    for (int block = 0; block < 8; ++block) {
        // The loud block is the fourth and the meter is updated only at the eighth, so the peak
        // has to be kept over the blocks between.
        std::ranges::fill(in.samples(), block == 3 ? 0.9f : 0.01f);
        const bool updates = block == 7;
        // A second after the meter started, so that its needle has had the time to rise all the way.
        strip.process(in, out,
                      {.outputGain = 1.0f,
                       .distortsAfterEQ = false,
                       .isBypassed = false,
                       .updatesMeters = updates,
                       .time = updates ? velk::System::getTime() + 1.0 : 0.0});
    }
    EXPECT_NEAR(strip.takeInputLevel(), 0.9f, 0.01f);
}

TEST_F(EqualizerEngine, WithEverythingOnProcessingTakesNoLockAndNeitherItNorAutomationAllocates) {
    // The first two buffers are inputs and the last two outputs. They are allocated before the
    // counters start, so they are not counted.
    Audio buffers(4, makeNoise(5000));
    const float* inputs[] = {buffers[0].data(), buffers[1].data()};
    float* outputs[] = {buffers[2].data(), buffers[3].data()};
    // Parameters with a lower index than the channel mode are left as they are.
    const int first = plugin().getHostIndex(parameter(Key::ChannelMode));

    const AllocationCounter heap;
    const LockCounter locks;
    for (const float value : {0.6f, 0.9f, 0.1f}) {
        for (int index = first; index < plugin().getHostParameterCount(); ++index)
            plugin().getHostParameter(index)->setNormalized(value, Source::Host);
        const int locksOfAutomation = locks.getCount();
        // Automation does take locks, which also shows that the counter works.
        EXPECT_GT(locksOfAutomation, 0);

        host->process(inputs, outputs, 5000);
        plugin().restart();
        // Neither processing nor the restart may have added to the count taken after automation.
        EXPECT_EQ(locks.getCount(), locksOfAutomation);
    }
    // Covers the whole loop, automation included.
    EXPECT_EQ(heap.getCount(), 0);
}

TEST_F(EqualizerEngineSlow, TwoThreadsAutomatingAtOnceEndOnTheCurveOfTheLastValues) {
    // The band is centred on 2000 Hz, where its gain does not depend on Q, so the final check
    // needs the gain parameter alone.
    setBell(0, "2000", "0");
    {
        const auto automate = [this](const std::stop_token& stop, std::string_view name) {
            for (int step = 0; !stop.stop_requested(); ++step, std::this_thread::yield())
                ofChannel(0, name, 3).setNormalized(0.3f + 0.004f * static_cast<float>(step % 100), Source::Host);
        };
        // Two threads write the same parameter and a third another one of the same band. They are
        // stopped and joined at the end of this scope, before the final value is read.
        const std::jthread one(automate, Key::Gain), same(automate, Key::Gain), other(automate, Key::Q);
        for (int round = 0; round < 20; ++round)
            EXPECT_THAT(measureGains(2000), testing::Each(testing::DoubleNear(0.0, 20.0)));
    }
    // The parameter's value times 48 is its gain in decibels. Had the last change been lost
    // between the threads, the sound would not match it.
    const double decibels = ofChannel(0, Key::Gain, 3).getFloat() * 48;
    EXPECT_THAT(measureGains(2000), testing::Each(testing::DoubleNear(decibels, 0.2)));
}

}  // namespace
}  // namespace ZVK::test
