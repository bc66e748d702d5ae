/*
 * Checks the transform engine from the bare transform up to whole streams: scaling and layout of
 * the spectrum, the order in which listeners are called, latency, overlap-add, engines on several
 * threads and sizes it refuses. A slow DFT is the reference for spectra, and listeners that record
 * and halve what they are given show when they are called and that their changes reach the output.
 * For streams the reference is mostly the input itself, delayed by one frame.
 */
#include "dsp/fft/FFT.h"

#include "support/MissionTest.h"
#include "support/Signals.h"

#include <algorithm>
#include <array>
#include <complex>
#include <gmock/gmock.h>
#include <limits>
#include <numbers>
#include <set>
#include <thread>

namespace velk::test {
namespace {

constexpr Flags<Windowing> kBothWindows{Windowing::BeforeForward, Windowing::AfterInverse};

/// Keeps the last spectrum, notes its calls, and halves what passes.
struct Halver final : FFT<float>::Transform {
    Halver(char letter, std::string& record) : name(letter), calls(record) {}

    void analyzeSpectrum(std::span<float> spectrum) override {
        seen.assign(spectrum.begin(), spectrum.end());
        // The digit stands for the pass, so the shared record shows how the calls of several
        // listeners interleave.
        calls += {name, '0'};
    }
    void processSpectrum(std::span<float> spectrum) override {
        // Halving is an exact power of two, so the tests can undo it or compare it without
        // rounding.
        for (float& value : spectrum) value /= 2;
        calls += {name, '1'};
    }
    void finishSpectrum(std::span<float> /*spectrum*/) override { calls += {name, '2'}; }

    char name;
    std::string& calls;
    Signal seen;
};

// Sums the definition directly for bins 0 to N/2, as pairs of real and imaginary parts: a frame of
// 8 gives 5 bins and 10 floats. The factor 1 / sqrt(N) is the scale at which forward and inverse
// cancel without a further factor.
Signal computeDft(const Signal& frame) {
    const auto size = static_cast<double>(frame.size());
    Signal spectrum;
    for (std::size_t bin = 0; bin <= frame.size() / 2; ++bin) {
        std::complex<double> sum;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            sum += frame[i] / std::sqrt(size) * std::polar(1.0, -2 * std::numbers::pi * double(bin * i) / size);
        }
        spectrum.insert(spectrum.end(), {static_cast<float>(sum.real()), static_cast<float>(sum.imag())});
    }
    return spectrum;
}

// Below 32 points the transform is a kit of its own; at 32 and above, PFFFT's. Both must lay out and scale alike.
TEST(FFT, TheTransformMatchesAPlainDftAndTheInverseUndoesIt) {
    for (const int size : {2, 4, 8, 16, 32, 64, 256}) {
        FFT<float> engine(nullptr, size);
        const Signal frame = makeNoise(size);
        // Two floats more than the frame, for the imaginary parts of bins 0 and N/2 that the
        // sorted layout spells out.
        Signal spectrum(size + 2), back(size);
        engine.forward(frame, spectrum);
        engine.inverse(spectrum, back);
        EXPECT_LT(findLargestDifference(spectrum, computeDft(frame)), 1e-6) << size;
        EXPECT_LT(findLargestDifference(back, frame), 1e-6) << size;
    }
}

TEST(FFT, ListenersSeeTheWindowedSpectrumPassByPassAndWhatTheyChangeIsHeard) {
    std::string calls;
    Halver a('A', calls), b('B', calls), removed('C', calls);
    FFT<float> engine(nullptr, 64, {.window = WindowShape::Hann, .windowing = Windowing::BeforeForward});
    for (Halver* listener : {&a, &removed, &b}) engine.addTransform(listener);
    // Taken out from between the other two, which must keep their order and leave no C in the
    // record.
    engine.removeTransform(&removed);

    Signal frame = makeNoise(64);
    (void)render(engine, frame);
    EXPECT_EQ(calls, "A0B0A1B1A2B2A0B0A1B1A2B2");  // The frame of the initial zeros, then ours.
    Signal windowed = frame;
    engine.applyWindow(windowed);
    // B sees the spectrum before A has halved it, because the analysing pass runs through both
    // listeners before the processing pass begins.
    EXPECT_LT(findLargestDifference(b.seen, computeDft(windowed)), 1e-6);

    // Two listeners that halve leave a quarter, which the gain of 4 makes up for. The new framing
    // has no window, and the frame put in by the first render comes out in the second.
    engine.setFraming({.gain = 4});
    (void)render(engine, frame);
    EXPECT_LT(findLargestDifference(render(engine, frame), frame), 1e-6);
}

TEST(FFT, InNativeOrderEachBinLiesWhereTheOrderSaysAndPassesUnchanged) {
    for (const std::size_t size : {2, 4, 8, 16, 256}) {
        std::string calls;
        Halver ascending('A', calls), native('N', calls);
        const auto length = static_cast<int>(size);
        FFT<float> sorted(nullptr, length), unsorted(nullptr, length, {.order = SpectrumOrder::Native});
        sorted.addTransform(&ascending);
        unsorted.addTransform(&native);
        const Signal input = makeNoise(4 * size);
        const Signal halved = render(sorted, input);
        // Compared exactly: the order of the bins may not affect the arithmetic.
        EXPECT_EQ(render(unsorted, input), halved) << size;
        Signal expected = delayed(input, size);
        for (float& sample : expected) sample /= 2;
        EXPECT_LT(findLargestDifference(halved, expected), 1e-6) << size;

        const std::vector<int>& order = unsorted.getBinOrder();
        ASSERT_EQ(order.size(), size / 2);
        // No bin is listed twice.
        EXPECT_EQ(std::set(order.begin(), order.end()).size(), order.size());
        // Groups of eight floats, or of N where N is smaller: the real parts of half as many bins, then the others.
        const std::size_t lanes = std::min<std::size_t>(4, size / 2);
        for (std::size_t place = 0; place < order.size(); ++place) {
            // With four lanes, place 5 is lane 1 of the group at float 8: its real part is at 9
            // and its imaginary part at 13. A frame of 4 has two lanes and a single group.
            const std::size_t group = place / lanes * 2 * lanes, lane = place % lanes;
            const auto bin = static_cast<std::size_t>(order[place]);
            EXPECT_EQ(native.seen[group + lane], ascending.seen[2 * bin]) << size << ", " << place;
            // Place 0 is bin 0, whose imaginary slot holds something else and is compared after
            // the loop.
            if (place > 0) {
                EXPECT_EQ(native.seen[group + lanes + lane], ascending.seen[2 * bin + 1]) << size << ", " << place;
            }
        }
        EXPECT_EQ(order[0], 0);
        EXPECT_EQ(native.seen[lanes], ascending.seen[size]) << size;  // Bin N/2 in place of bin 0's imaginary part.
    }
}

TEST(FFT, AnImpulseComesOutAtTheReportedLatency) {
    // One engine goes through the sizes, so setSize() has to renew the latency and the rings and
    // leave nothing of the previous size behind.
    FFT<float> engine(nullptr, 32, {.overlap = 4});
    for (const int size : {2, 16, 32, 512, 8192}) {
        engine.setSize(size);
        ASSERT_EQ(engine.getLatency(), size);
        // Three frames long, so that the delayed impulse still falls within the output.
        const Signal impulse = makeImpulse(3 * size, 5);
        EXPECT_LT(findLargestDifference(render(engine, impulse, 100), delayed(impulse, size)), 1e-6) << size;
    }
}

TEST(FFT, HannFramesAtFourfoldOverlapAddUpToJustUnderOne) {
    FFT<float> engine(nullptr, 4096, {4, WindowShape::Hann, kBothWindows});
    const Signal output = render(engine, Signal(12288, 1.0f));
    // The first 4096 samples are the latency, before a frame of the input has come out.
    EXPECT_THAT(Signal(output.begin(), output.begin() + 4096), testing::Each(testing::FloatNear(0, 1e-6f)));
    // 0.999755 is close to 1 - 1 / 4096. The tolerance is a tenth of the distance to 1, so a sum
    // of exactly 1 would fail.
    EXPECT_THAT(Signal(output.begin() + 4096, output.end()), testing::Each(testing::FloatNear(0.999755f, 2e-5f)));
}

TEST(FFT, OverlapAddReconstructsWithEveryWindow) {
    const Signal input = makeNoise(3000);
    for (int shape = 0; shape < 8; ++shape) {
        FFT<float> engine(nullptr, 512, {8, static_cast<WindowShape>(shape), kBothWindows});
        // The limit is wide because not each window adds up to exactly one at this overlap.
        EXPECT_LT(findLargestDifference(render(engine, input), delayed(input, 512)), 0.02) << shape;
    }
}

TEST(FFT, FeedingMoreThanTheRingHoldsLosesNoFrame) {
    std::string calls;
    Halver listener('A', calls);
    FFT<float> engine(nullptr, 32, {.overlap = 2});
    engine.addTransform(&listener);
    // A feed this small only stores its samples; no frame runs until later.
    engine.feed(makeNoise(16));
    EXPECT_EQ(calls, "");
    engine.feed(makeNoise(320));
    engine.processFrames();
    // The hop is 32 / 2 = 16, so 16 + 320 samples make 21 frames, and the one of initial zeros
    // makes 22. Frames run during the large feed count as well as those left for processFrames().
    EXPECT_EQ(std::ranges::count(calls, '1'), 1 + 336 / 16);
}

// Engines of one size take turns with a few workspaces. Engines that run at once, more of them than there are
// workspaces, must each still hear only their own frames.
TEST(FFT, EnginesThatRunAtOnceEachGiveWhatTheyGiveAlone) {
    constexpr int kSize = 1024;
    constexpr unsigned kEngines = 8;
    constexpr Framing kFraming{4, WindowShape::Hann, kBothWindows, 1.0f, false, SpectrumOrder::Native};
    std::vector<Signal> inputs, alone;
    for (unsigned seed = 1; seed <= kEngines; ++seed) {
        inputs.push_back(makeNoise(64 * kSize, 0.5f, seed));
        FFT<float> engine(nullptr, kSize, kFraming);
        // Blocks of 64 split each input into 1024 calls, so the engines have many chances to take
        // a workspace from one another.
        alone.push_back(render(engine, inputs.back(), 64));
    }

    // Sized before the threads start, so that each can write to an element of its own without the
    // vector moving.
    std::vector<Signal> together(kEngines);
    {
        // The scope is what waits: leaving it joins the threads, and only then are the results
        // read.
        std::vector<std::jthread> threads;
        for (unsigned index = 0; index < kEngines; ++index) {
            // The index is captured by value, as the loop goes on counting while the thread runs.
            threads.emplace_back([&, index] {
                FFT<float> engine(nullptr, kSize, kFraming);
                together[index] = render(engine, inputs[index], 64);
            });
        }
    }
    for (unsigned index = 0; index < kEngines; ++index) EXPECT_EQ(together[index], alone[index]) << index;
}

TEST(FFT, SubnormalInputAndReleasedBuffersGiveSilence) {
    FFT<float> engine(nullptr, 32);
    // 1e-39 is below the smallest normal float, about 1.18e-38, and is taken as 0.
    EXPECT_THAT(render(engine, Signal(100, 1e-39f)), testing::Each(0));
    engine.releaseBuffers();
    // A reset does not bring the released buffers back, and the engine answers noise with silence.
    engine.reset();
    EXPECT_THAT(render(engine, makeNoise(100)), testing::Each(0));
}

// The engine weighs its frames on the way into the transform and out of it, where the quarters of a frame lie apart
// in its rings.
TEST(FFT, WeighingTheQuartersOfAFrameWhereTheyLieGivesWhatSeparatePassesGive) {
    for (const int size : {32, 128, 4096}) {
        RealTransform kit;
        ASSERT_EQ(kit.setSize(size), TransformStatus::Success);
        const auto quarter = static_cast<std::size_t>(size / 4);
        Signal input = makeNoise(static_cast<std::size_t>(size));
        input[3] = 1e-39f;  // Subnormal numbers and NaN count as 0, the smallest normal number does not.
        input[quarter + 1] = -1e-40f;
        input[2 * quarter + 2] = std::numeric_limits<float>::quiet_NaN();
        input[3 * quarter + 3] = std::numeric_limits<float>::min();
        AlignedVector<float> weights(input.size()), frame(input.size()), apart(input.size());
        for (std::size_t i = 0; i < input.size(); ++i) {
            // The weights repeat every 7 samples, and no quarter's length is a multiple of 7.
            // Neighbouring quarters therefore start at different weights, and a mix-up of them
            // would show.
            weights[i] = static_cast<float>(i % 7 + 1) / 64;
            // Written as "at least the minimum" so that NaN, which fails the comparison, becomes 0
            // together with the subnormal numbers.
            frame[i] = std::abs(input[i]) >= std::numeric_limits<float>::min() ? input[i] * weights[i] : 0.0f;
        }
        // The quarters lie in reverse order.
        std::array<const float*, 4> quarters{};
        for (std::size_t index = 0; index < 4; ++index) {
            // At size 32 the quarter that starts at sample 0 is put at 24 and the one from sample
            // 24 at 0.
            std::copy_n(&input[index * quarter], quarter, &apart[(3 - index) * quarter]);
            quarters[index] = &apart[(3 - index) * quarter];
        }

        AlignedVector<float> fused(input.size()), plain(input.size()), work(input.size());
        ASSERT_TRUE(kit.forwardNativeWeighed(quarters, weights.data(), fused.data(), work.data()));
        kit.forwardNative(frame.data(), plain.data());
        // Bit for bit the same as weighing first and transforming afterwards.
        EXPECT_THAT(fused, testing::ElementsAreArray(plain)) << size;

        // One float further on, the quarter is no longer aligned. The kit has to refuse by
        // returning false, and the caller must check for that.
        quarters[2] += 1;
        EXPECT_FALSE(kit.forwardNativeWeighed(quarters, weights.data(), fused.data(), work.data()))
            << "a quarter off its boundary";

        // Back again, the first three quarters are added to what lies there and the last is stored.
        const Signal tail = makeNoise(input.size(), 0.5f, 2);
        // The 7s stay only in the last quarter's place. If that quarter were added and not stored,
        // they would appear in the sum.
        AlignedVector<float> back(input.size()), scratch(input.size()), laid(input.size(), 7.0f);
        std::array<float*, 4> places{};
        for (std::size_t index = 0; index < 4; ++index) {
            places[index] = &laid[(3 - index) * quarter];
            if (index < 3) std::copy_n(&tail[index * quarter], quarter, places[index]);
        }
        kit.inverseNative(plain.data(), back.data());
        // The 3 is the number of leading quarters that are added to what is there.
        ASSERT_TRUE(kit.inverseNativeWeighed(plain.data(), places, 3, weights.data(), work.data(), scratch.data()));
        for (std::size_t i = 0; i < input.size(); ++i) {
            const std::size_t index = i / quarter;
            const float weighed = back[i] * weights[i];
            ASSERT_EQ(places[index][i % quarter], index < 3 ? tail[i] + weighed : weighed) << size << ", " << i;
        }
        places[1] += 1;
        EXPECT_FALSE(kit.inverseNativeWeighed(plain.data(), places, 3, weights.data(), work.data(), scratch.data()));
    }
}

using FFTLog = MissionTest;

TEST_F(FFTLog, ASizeThatTheKitCannotDoIsLoggedAndSilent) {
    FFT<float> engine(nullptr, 64, {.overlap = 4});
    // A size the kit can do leaves no such error, so the entry found below comes from the sizes in
    // the loop.
    EXPECT_THAT(installation.readLog(), testing::Not(testing::HasSubstr("error -1")));
    for (const int size : {1, 100, 0, -8}) {
        engine.setSize(size);
        EXPECT_THAT(render(engine, makeNoise(500)), testing::Each(0)) << size;
    }
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("error -1: the transform size is not a power of two"));
    // A refused size does not disable the engine for good: the smallest valid one makes it sound
    // again.
    engine.setSize(2);
    EXPECT_THAT(render(engine, makeNoise(500)), testing::Not(testing::Each(0)));
}

}  // namespace
}  // namespace velk::test
