/*
 * Checks the path from frequency bins to bands and from bands to pixels. SpectrumBands is fed
 * made-up spectra directly, while the display tests send noise through a shared SpectrumAnalyzer,
 * advance the editor so that the control refreshes, and then read the window. The curve of
 * ControlFFT is worked out in the background, so its test polls for the result before it looks at
 * a pixel.
 */
#include "WidgetTest.h"
#include "controls/displays/ControlFFT.h"
#include "controls/displays/ControlFFTSpectrum.h"
#include "core/System.h"
#include "core/bus/TimerMessage.h"
#include "dsp/analysis/SpectrumAnalyzer.h"
#include "support/Signals.h"
#include "support/Wait.h"

#include <set>

namespace velk::test {
namespace {

using testing::Each;

// 40960 Hz over the 4096 values of makeSpectrum(), which hold 2048 bins up to 20480 Hz.
constexpr float kRate = 40960.0f;  // ten hertz a bin

// One bin as a pair of real and imaginary part; 0.6 and -0.8 give it exactly the magnitude asked
// for, as 60 and -80 give 100. The bin must stay below 2048.
std::vector<float> makeSpectrum(int bin, float magnitude) {
    std::vector<float> spectrum(4096);
    spectrum[2 * bin] = 0.6f * magnitude;
    spectrum[2 * bin + 1] = -0.8f * magnitude;
    return spectrum;
}

TEST(SpectrumBands, ABinShowsInTheBandOfItsFrequency) {
    SpectrumBands bands;
    bands.setCount(256);
    for (const FrequencyRange axis : {FrequencyRange{10, 20480}, FrequencyRange{30, 48000}}) {
        for (const int bin : {5, 10, 100, 1900}) {
            bands.analyze(makeSpectrum(bin, 100), kRate, axis);
            const auto loudest = std::ranges::max_element(bands.getLevels()) - bands.getLevels().begin();
            // Adding 0.5 takes the middle of the band. On the first axis, 11 octaves over 256
            // bands, bin 10 at 100 Hz belongs at about 77.3.
            EXPECT_NEAR(loudest + 0.5, logToLinear(axis, 10.0f * bin, {0, 256}), 1.0) << bin;
        }
    }
    // Bin 1000 is 10 kHz, beyond an axis that ends at 1 kHz, and must not pile up in the last
    // band.
    bands.analyze(makeSpectrum(1000, 100), kRate, {100, 1000});
    EXPECT_THAT(bands.getLevels(), Each(0.0f));
}

TEST(SpectrumBands, TheScaleJumpsUpAndSinksSlowlyToItsFloor) {
    SpectrumBands bands;
    bands.setCount(2);
    // Each call is also one tick for the scale, so the number and the order of the calls are part
    // of the test.
    const auto levelOf = [&](float magnitude) {
        bands.analyze(makeSpectrum(1000, magnitude), kRate, kDefaultFrequencyAxis);
        return bands.getLevels()[1];
    };
    EXPECT_FLOAT_EQ(levelOf(20), 1.0f);
    // The scale has sunk from 20 to 19.5 in one tick, and 10 / 19.5 equals 5 / 9.75.
    EXPECT_FLOAT_EQ(levelOf(10), 5.0f / 9.75f);
    for (int tick = 0; tick < 200; ++tick) levelOf(0);
    EXPECT_TRUE(bands.isSilent());
    // Half height for 0.0625 means that the scale stopped sinking at 0.125.
    EXPECT_FLOAT_EQ(levelOf(0.0625f), 0.5f);
}

using SpectrumDisplays = WidgetTest;

TEST_F(SpectrumDisplays, BarsFillWhatLinesOnlyOutlineAndOneBandDrawsNothing) {
    const auto analyzer = makeShared<SpectrumAnalyzer>();
    const auto getPixelAtFoot = [&](const std::string& bands, SpectrumStyle style) {
        auto& display =
            show<ControlFFTSpectrum>(R"(class="SpectrumAnalyzer" width="200" height="100" nrbands=")" + bands + '"');
        display.setSpectrumSource(analyzer);
        display.setDisplayMode(style);
        std::ignore = render(*analyzer, makeNoise(16384));
        user->advance(100);
        // One row above the widget's lowest: a bar covers it, while an outline passes higher up.
        return user->getPixel({281, 248});
    };
    EXPECT_NE(getPixelAtFoot("100", SpectrumStyle::Bars), 0);
    EXPECT_EQ(getPixelAtFoot("100", SpectrumStyle::Lines), 0);
    EXPECT_EQ(getPixelAtFoot("1", SpectrumStyle::Bars), 0);
}

TEST_F(SpectrumDisplays, TheBarsKeepTheEditorsTimeAndNotTheWallClocks) {
    const auto analyzer = makeShared<SpectrumAnalyzer>();
    auto& display = show<ControlFFTSpectrum>(R"(class="SpectrumAnalyzer" width="200" height="100" nrbands="100")");
    display.setSpectrumSource(analyzer);
    std::ignore = render(*analyzer, makeNoise(16384));
    user->advance(100);
    const auto getColors = [&] {
        const host::Picture picture = user->capture();
        std::set<std::uint32_t> colors;
        for (int y = 150; y < 250; ++y)
            for (int x = 100; x < 300; ++x) colors.insert(picture.at(x, y));
        return colors;
    };

    // Right after a refresh each level stands at its peak, and hides it.
    const auto shown = getColors();
    // The background and the bars. A level that had dropped below its peak would uncover the peak
    // as a third colour.
    EXPECT_EQ(shown.size(), 2u);
    // Real time passes but the editor's does not, so a redraw must not let the bars fall.
    System::sleep(300);  // as long as a fall of 20 dB takes
    display.redraw();
    EXPECT_EQ(getColors(), shown);
}

TEST_F(SpectrumDisplays, WithoutAnEditorOrWithAnAbsurdBandCountItStillWorks) {
    ControlFFTSpectrum lone(nullptr);
    lone.setSpectrumSource(makeShared<SpectrumAnalyzer>());
    // Without an editor the refresh timer must still be handled.
    EXPECT_TRUE(lone.receive(TimerMessage(nullptr, fourCC("CFUt"))));

    const auto analyzer = makeShared<SpectrumAnalyzer>();
    auto& display =
        show<ControlFFTSpectrum>(R"(class="SpectrumAnalyzer" width="200" height="100" nrbands="2000000000")");
    display.setSpectrumSource(analyzer);
    std::ignore = render(*analyzer, makeNoise(16384));
    user->advance(100);
    EXPECT_NE(user->getPixel({281, 248}), 0);
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("ignoring nrbands"));
}

TEST_F(SpectrumDisplays, ACurveIsWorkedOutInTheBackgroundAndTheControlMayGoMeanwhile) {
    auto& display = show<ControlFFT>(R"(class="FFT" width="200" height="101")");
    display.setData(std::vector(64, 5.0f));  // 2.3 doublings
    // The range is set when the background work is done. The value 5 is about 14 dB, which a range
    // of 18 dB can hold.
    ASSERT_TRUE(waitFor([&] { return display.getRangeInDecibels() == 18; }));
    EXPECT_NEAR(user->getPixel({200, 163}) >> 16, 127, 2);
    EXPECT_EQ(user->getPixel({200, 159}), 0);

    // Each clone is a temporary that goes at the end of the statement, possibly while its curve is
    // still being worked out. The sizes cover no data, too little for a curve and a long job.
    for (const std::size_t size : {0, 1, 2, 100000}) dynamic_cast<ControlFFT&>(*display.clone()).setData(Signal(size));
}

}  // namespace
}  // namespace velk::test
