// The sound of a handful of settings, held against recordings of it: work on the speed of the frame path must leave
// what a listener hears as it was, to within float rounding.
//
// The recordings in tests/eq/locked/ were made by the equalizer before that work, and they are what proves it sounds
// the same as the one that musicians already mix with. Record them anew only for a change that is meant to change the
// sound, and only after the other tests of tests/eq/ have shown that the new sound is right:
//
//     CORVANE_RECORD_SOUND=1 scripts/test-one eq '*SoundLock*'
//
// Each file is raw little-endian 32-bit float, the left channel's frames and then the right channel's.

#include "eq/Equalizer.h"
#include "host/Render.h"
#include "support/Files.h"
#include "support/Signals.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace ZVK::test {
namespace {

using host::Audio;

constexpr std::size_t kFrames = 3 * kLatency;
constexpr double kMostResidual = 1e-6;  // -120 dB, in amplitude

struct Setting {
    const char* name;
    std::function<void(Equalizer&)> apply;
    std::vector<int> blockSizes;
    float sampleRate = 44100.0f;

    friend void PrintTo(const Setting& setting, std::ostream* stream) { *stream << setting.name; }
};

void setCurve(Equalizer& equalizer, int channel, int band, int curve) {
    equalizer.setChoice(Equalizer::ofBand("Curv", channel, band), curve, 8);
}

/// Bells of one shape each and both edges, on the bands of one channel.
void setShapes(Equalizer& equalizer, int channel, int firstCurve) {
    equalizer.setLowCut(channel, 60, 24);
    for (int band = 1; band <= 5; ++band) {
        equalizer.setBell(channel, band, 50 * std::pow(3.3, band), band % 2 == 0 ? -7 : 6, 0.4 + 0.5 * band);
        setCurve(equalizer, channel, band, (firstCurve + band - 1) % 8);
    }
    equalizer.setHighCut(channel, 15000, 48);
}

const std::vector<Setting>& getSettings() {
    static const std::vector<Setting> settings = {
        {"curves-0-4", [](Equalizer& eq) { setShapes(eq, 0, 0); }, {512}},
        {"curves-5-7-shelves",
         [](Equalizer& eq) {
             setShapes(eq, 0, 5);
             eq.setSwitch("Shlf 1.2");
             eq.setSwitch("Shlf 1.6");
             eq.setChoice("LC Slp 1", 0, 8);
             eq.setChoice("HC Slp 1", 2, 8);
             eq.setParameter("BoostChr", 0.9f);
             eq.setParameter("Cut Char", 0.2f);
         },
         {333}},
        {"phase-full",
         [](Equalizer& eq) {
             eq.setSevenBands();
             eq.setParameter("Phase", 1.0f);
         },
         {512}},
        {"phase-minus-half",
         [](Equalizer& eq) {
             setShapes(eq, 0, 3);
             eq.setParameter("Phase", 0.25f);
         },
         {1, 13, 700}},
        {"left-right",
         [](Equalizer& eq) {
             eq.setChoice("Channels", 1, 3);
             setShapes(eq, 0, 1);
             setShapes(eq, 1, 6);
             eq.setParameter("Phase", 0.7f);
         },
         {4097, 3}},
        {"mid-side-dynamic",
         [](Equalizer& eq) {
             eq.setChoice("Channels", 2, 3);
             setShapes(eq, 0, 2);
             eq.setBell(1, 3, 3000, -10, 2.0);
             eq.setSwitch("Dyn On 1");
             eq.setSwitch("Dyn On 2");
             eq.setParameter("DynThr 2", 0.3f);
             eq.setSwitch("DynInv 2", false);
         },
         {64}},
        {"dynamic",
         [](Equalizer& eq) {
             setShapes(eq, 0, 4);
             eq.setSwitch("Dyn On 1");
             eq.setParameter("DynAmt 1", 1.0f);
             eq.setParameter("DynThr 1", 0.4f);
             eq.setParameter("DynRat 1", 0.9f);
             eq.setParameter("DynSmo 1", 0.3f);
         },
         {100, 31}},
        {"distortion-before",
         [](Equalizer& eq) {
             eq.setSevenBands();
             eq.setSwitch("Dist On");
             eq.setParameter("Dist Amt", 0.8f);
             eq.setParameter("Warmth", 0.9f);
             eq.setParameter("Dist Cut", 0.6f);
         },
         {17}},
        {"distortion-after-gains",
         [](Equalizer& eq) {
             eq.setChoice("Channels", 1, 3);
             eq.setSevenBands();
             eq.setBell(1, 2, 700, 12, 0.3);
             eq.setSwitch("Dist On");
             eq.setSwitch("DistPost");
             eq.setDecibels("In Gain", 5);
             eq.setDecibels("Out Gain", -8);
             eq.setSwitch("Dyn On 2");
         },
         {512}},
        {"rate-96k", [](Equalizer& eq) { setShapes(eq, 0, 7); }, {2048, 64}, 96000.0f},
    };
    return settings;
}

std::string getRecordingPath(const Setting& setting) {
    return getSourceFolder() + "\\tests\\eq\\locked\\" + setting.name + ".f32";
}

std::string toBytes(const Audio& audio) {
    std::string bytes;
    for (const Signal& channel : audio.channels)
        bytes.append(reinterpret_cast<const char*>(channel.data()), channel.size() * sizeof(float));
    return bytes;
}

Audio fromBytes(const std::string& bytes, std::size_t channels) {
    Audio audio{.channels = {channels, Signal(bytes.size() / sizeof(float) / channels)}};
    const char* next = bytes.data();
    for (Signal& channel : audio.channels) {
        std::memcpy(channel.data(), next, channel.size() * sizeof(float));
        next += channel.size() * sizeof(float);
    }
    return audio;
}

/// The RMS of the difference, against the RMS of the recording.
double findResidual(const Audio& heard, const Audio& recorded) {
    double difference = 0.0, signal = 0.0;
    for (std::size_t channel = 0; channel < recorded.channels.size(); ++channel) {
        for (std::size_t i = 0; i < recorded.getFrameCount(); ++i) {
            const double expected = recorded.channels[channel][i];
            difference += std::pow(heard.channels[channel][i] - expected, 2);
            signal += expected * expected;
        }
    }
    return std::sqrt(difference / signal);
}

class SoundLock : public testing::TestWithParam<Setting> {
protected:
    static void SetUpTestSuite() { product = std::make_unique<InstalledProduct>(); }
    static void TearDownTestSuite() { product.reset(); }

    static inline std::unique_ptr<InstalledProduct> product;
};

TEST_P(SoundLock, TheOutputNullsAgainstItsRecording) {
    const Setting& setting = GetParam();
    Equalizer equalizer(*product, setting.sampleRate, 512);
    setting.apply(equalizer);
    const Audio heard = host::render(equalizer, host::makePinkNoise(kFrames, setting.sampleRate), setting.blockSizes);

    if (std::getenv("CORVANE_RECORD_SOUND")) {
        writeFile(getRecordingPath(setting), toBytes(heard));
        GTEST_SKIP() << "recorded anew";
    }
    const Audio recorded = fromBytes(readFile(getRecordingPath(setting)), heard.channels.size());
    ASSERT_EQ(recorded.getFrameCount(), heard.getFrameCount()) << "no recording of " << setting.name;
    EXPECT_LE(findResidual(heard, recorded), kMostResidual);
}

INSTANTIATE_TEST_SUITE_P(Settings, SoundLock, testing::ValuesIn(getSettings()),
                         [](const testing::TestParamInfo<Setting>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace ZVK::test
