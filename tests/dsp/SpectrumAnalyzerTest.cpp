/*
 * Feeds tones and noise to the spectrum analyzer and checks the magnitude of chosen bins, and
 * checks the loudness weights by themselves and as applied to a spectrum. Audio goes in through
 * render, processInBlocks or collect and comes out through readMagnitudes. Reading uses up the
 * frames gathered so far, so the order of feeding and reading matters, and some reads serve only
 * to throw old frames away.
 */
#include "dsp/analysis/MunsonWeights.h"
#include "dsp/analysis/SpectrumAnalyzerMunson.h"
#include "support/Signals.h"
#include "support/Wait.h"

#include <cmath>
#include <gmock/gmock.h>
#include <thread>

namespace velk::test {
namespace {

// Folds the pairs of real and imaginary parts into one magnitude a bin. A second call without new
// audio gives 2048 zeros.
Signal readMagnitudes(SpectrumAnalyzer& analyzer) {
    Signal pairs, magnitudes;
    analyzer.getSpectrum(pairs);
    for (std::size_t i = 0; i < pairs.size(); i += 2) magnitudes.push_back(std::hypot(pairs[i], pairs[i + 1]));
    return magnitudes;
}

std::ptrdiff_t findLoudestBin(const Signal& magnitudes) {
    return std::ranges::max_element(magnitudes) - magnitudes.begin();
}

TEST(SpectrumAnalyzer, AToneShowsInItsBinAndEachFrameIsReadOnce) {
    SpectrumAnalyzer analyzer;
    Signal tone = makeSine(3 * 2048, 1000.0 / 44100);
    for (std::size_t hop = 0; hop < 3; ++hop) {
        processInBlocks(analyzer, std::span(tone).subspan(hop * 2048, 2048), 500);
        // 1000 / 44100 * 4096 is 92.9, so the nearest bin is 93. Blocks of 500 do not divide the
        // hop of 2048, so frames have to be put together across blocks.
        EXPECT_EQ(findLoudestBin(readMagnitudes(analyzer)), 93);
    }
    EXPECT_EQ(readMagnitudes(analyzer), Signal(2048));
}

TEST(SpectrumAnalyzer, FramesAreAveragedAsComplexValues) {
    // A hop is a whole number of periods of an even bin; an odd bin changes its sign from frame to frame.
    const auto measure = [](int bin, std::size_t frames) {
        // The first 4096 samples fill the window and their frames are read away, so that what is
        // measured comes from frames lying wholly within the tone. The tone's phase carries on,
        // since 4096 samples hold a whole number of its periods.
        SpectrumAnalyzer analyzer;
        (void)render(analyzer, makeSine(4096, bin / 4096.0));
        (void)readMagnitudes(analyzer);
        (void)render(analyzer, makeSine(frames * 2048, bin / 4096.0));
        return readMagnitudes(analyzer)[bin];
    };
    EXPECT_NEAR(measure(100, 1), 16, 0.01);  // sqrt(N) / 2, halved by the window.
    EXPECT_NEAR(measure(100, 3), 16, 0.01);
    // A hop holds 50.5 periods of bin 101, so two successive frames have opposite signs and
    // cancel.
    EXPECT_NEAR(measure(101, 2), 0, 0.01);
}

TEST(SpectrumAnalyzer, SignalsShowAsThePowerMeanOfTheirMagnitudesLeavingOutThoseThatBroughtNothing) {
    const Signal tone = makeSine(4 * 2048, 100 / 4096.0);
    Signal antiphase = tone;
    for (float& sample : antiphase) sample = -sample;
    SpectrumAnalyzer one;
    std::ignore = render(one, tone);
    const float alone = readMagnitudes(one)[100];

    const auto measure = [&](const Signal& first, const Signal& second) {
        SpectrumAnalyzer two(nullptr, 2);
        two.collect(0, first);
        two.collect(1, second);
        const float shown = readMagnitudes(two)[100] / alone;
        EXPECT_EQ(readMagnitudes(two), Signal(2048));
        return shown;
    };
    EXPECT_NEAR(measure(tone, antiphase), 1.0f, 1e-4f);
    EXPECT_NEAR(measure(tone, {}), 1.0f, 1e-4f);
    EXPECT_NEAR(measure({}, tone), 1.0f, 1e-4f);
    // A silent signal counts, unlike an empty one: sqrt((1 + 0) / 2) is 0.707, whereas with an
    // empty one the mean is taken over the tone alone.
    EXPECT_NEAR(measure(tone, Signal(tone.size())), std::sqrt(0.5f), 1e-4f);
}

TEST(SpectrumAnalyzer, AudioFromLongBeforeTheFirstRequestIsNotShownButAFastRenderIs) {
    SpectrumAnalyzer analyzer;
    const Signal longTone = makeSine(100'000, 100 / 4096.0);

    (void)render(analyzer, longTone);
    // This first read shows nothing of the tone before it; the same length fed after it does show.
    EXPECT_EQ(readMagnitudes(analyzer), Signal(2048));
    (void)render(analyzer, longTone);
    EXPECT_EQ(findLoudestBin(readMagnitudes(analyzer)), 100);
}

TEST(SpectrumAnalyzer, TwoThreadsMayReadWhileAThirdFeeds) {
    SpectrumAnalyzer analyzer;
    const std::jthread audio([&](const std::stop_token& stop) {
        Signal periods = makeSine(64, 1.0 / 64);
        for (; !stop.stop_requested(); std::this_thread::yield()) processInBlocks(analyzer, periods, 64);
    });
    const auto read = [&] {
        for (int i = 0; i < 5; ++i) {
            // A frame goes to just one of the two readers, so a read may come back with zeros;
            // hence the waiting. The period of 64 samples puts the tone in bin 4096 / 64 = 64.
            EXPECT_TRUE(waitFor([&] { return std::abs(readMagnitudes(analyzer)[64] - 16) < 0.01f; }));
        }
    };
    // Threads are joined in reverse order of declaration: this reader ends while the audio thread
    // still feeds it, and the analyzer outlives both.
    const std::jthread secondReader(read);
    read();
}

TEST(MunsonWeights, TheyFollowTheContourOfEightyPhon) {
    const Signal weights = getMunsonWeights(80, 2205);  // 10 Hz a bin
    const std::pair<int, double> contour[] = {{0, 119.0},   {20, 119.0},  {100, 92.5},  {500, 80.9},   {1000, 80.0},
                                              {2000, 80.6}, {4000, 78.3}, {8000, 91.4}, {12500, 85.4}, {22040, 85.4}};
    // The weights are decibels divided by 100.
    for (const auto& [hertz, decibels] : contour) EXPECT_NEAR(weights[hertz / 10] * 100, decibels, 0.1) << hertz;
    EXPECT_EQ(getMunsonWeights(120, 16), getMunsonWeights(90, 16));
}

TEST(SpectrumAnalyzerMunson, BothPartsOfEachBinAreWeighted) {
    SpectrumAnalyzer plain;
    SpectrumAnalyzerMunson weighted;
    (void)render(weighted, render(plain, makeNoise(8192)));
    // The noise passed through the plain analyzer into the weighted one, so both have seen the
    // same signal.
    Signal expected = readMagnitudes(plain);
    std::ranges::transform(expected, getMunsonWeights(80, 2048), expected.begin(), std::multiplies());
    EXPECT_LT(findLargestDifference(readMagnitudes(weighted), expected), 1e-6);
}

}  // namespace
}  // namespace velk::test
