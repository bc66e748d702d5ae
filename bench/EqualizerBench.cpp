// The product's DLL in stereo at 48 kHz, against F: the bare transforms that 1024 frames of stereo need.

#include "bench/support/BareTransforms.h"
#include "bench/support/Figures.h"
#include "eq/Equalizer.h"
#include "host/Audio.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>
#include <windows.h>

#include <psapi.h>

namespace ZVK::test {
namespace {

using velk::bench::Ratio;

constexpr float kRate = 48000.0f;
// The block sizes below must divide this: a remainder would make the last block run past the end
// of the buffers.
constexpr int kHop = 1024;
constexpr int kManyInstances = 64;
constexpr float kWarmUpSeconds = 2.0f;

/// The DLL in getStageFolder(), loaded once.
const InstalledProduct& getProduct() {
    // Made at the first call and kept until the program exits, so loading is not repeated for each
    // benchmark or repetition.
    static const InstalledProduct product;
    return product;
}

// The argument is the number of transform pairs: 2 is F, a pair for each channel of a hop, and 1
// is the measure for a change of gain.
void transforms(benchmark::State& state) {
    velk::bench::timeBareTransforms(state, static_cast<int>(state.range()));
}
BENCHMARK(transforms)->Arg(1)->Arg(2);

/// Each iteration gives one hop to one instance, taking them in turn.
void play(benchmark::State& state, void (Equalizer::*setUp)(), int blockSize, int instanceCount) {
    // A deque leaves its elements where they are as it grows, so an instance is never moved once
    // it is made.
    std::deque<Equalizer> instances;
    for (int i = 0; i < instanceCount; ++i) (instances.emplace_back(getProduct(), kRate, blockSize).*setUp)();
    host::Audio input = host::makePinkNoise(kHop, kRate);
    host::Audio output = input;

    std::size_t turn = 0;
    const auto playHop = [&] {
        // With 64 instances, 63 others play between two hops of the same one, so its data may have
        // left the processor's caches by then.
        Equalizer& instance = instances[turn++ % instances.size()];
        // A hop takes 2 calls at 512 frames and 64 calls at 16, so the ratios of block sizes show
        // the cost of a call.
        for (int start = 0; start < kHop; start += blockSize) {
            std::array inputs{&input.channels[0][start], &input.channels[1][start]};
            std::array outputs{&output.channels[0][start], &output.channels[1][start]};
            instance.process(inputs.data(), outputs.data(), blockSize);
        }
    };
    // Each instance plays two seconds first. By then the analyzer of a closed editor has filled up and collects no
    // more, as in a host; else the many instances would be timed while they still collect, and one alone, which runs
    // far longer, mostly after.
    const int warmUpHops = static_cast<int>(kWarmUpSeconds * kRate) / kHop * instanceCount;
    // That is 96000 / 1024 = 93 whole hops for each instance, or 5952 in all for 64 of them.
    for (int warmUp = 0; warmUp < warmUpHops; ++warmUp) playHop();
    for (auto _ : state) playHop();
}
BENCHMARK_CAPTURE(play, bands, &Equalizer::setSevenBands, 512, 1);
BENCHMARK_CAPTURE(play, everything, &Equalizer::switchEverythingOn, 512, 1);
BENCHMARK_CAPTURE(play, shortBlocks, &Equalizer::setSevenBands, 64, 1);
BENCHMARK_CAPTURE(play, tinyBlocks, &Equalizer::setSevenBands, 16, 1);
// The fixed count gives each instance exactly 16 timed hops.
BENCHMARK_CAPTURE(play, manyInstances, &Equalizer::setSevenBands, 512, kManyInstances)->Iterations(16 * kManyInstances);

void changeGain(benchmark::State& state, float phase) {
    Equalizer equalizer(getProduct(), kRate);
    equalizer.setSevenBands();
    equalizer.setParameter("Phase", phase);
    // Looked up once, so that the search by name stays out of the timing.
    const int gain = equalizer.findParameter("Gain 1.4");
    int step = 0;
    // The value runs from 0.600 to 0.699 and starts again, so each call brings a value other than
    // the one before.
    for (auto _ : state) equalizer.setParameter(gain, 0.6f + 0.001f * static_cast<float>(step++ % 100));
}
BENCHMARK_CAPTURE(changeGain, linearPhase, 0.5f);
BENCHMARK_CAPTURE(changeGain, fullPhase, 1.0f);

double getMegabytesInUse() {
    PROCESS_MEMORY_COUNTERS counters{};
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // PagefileUsage is the memory committed for the process in bytes, whether or not it is
    // resident.
    return static_cast<double>(counters.PagefileUsage) / (1024 * 1024);
}

void addInstances(benchmark::State& state) {
    std::deque<Equalizer> instances;
    // The first instance is made before the measurement starts, so that loading the DLL and
    // whatever the instances share are not charged to the further ones.
    instances.emplace_back(getProduct(), kRate);
    const double megabytes = getMegabytesInUse();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) instances.emplace_back(getProduct(), kRate);
    const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;

    // The count is 128, as fixed below, and both figures are averages over it.
    const auto count = static_cast<double>(state.iterations());
    velk::bench::report("megabytes for an instance", (getMegabytesInUse() - megabytes) / count, 12);
    velk::bench::report("milliseconds to create a further instance", time.count() / count, 50);
}
// One repetition replaces the default of main, which would create the 128 instances fifteen times
// over.
BENCHMARK(addInstances)->Iterations(2 * kManyInstances)->Repetitions(1);

const Ratio bands{"seven bands / F", "play/bands", "transforms/2", 1.3};
const Ratio everything{"with dynamic EQ, automatic gain and distortion / F", "play/everything", "transforms/2", 4};
const Ratio shortBlocks{"64-frame blocks / 512-frame blocks", "play/shortBlocks", "play/bands", 1.15};
const Ratio tinyBlocks{"16-frame blocks / 512-frame blocks", "play/tinyBlocks", "play/bands", 1.5};
const Ratio many{"each of 64 instances / one alone", "play/manyInstances", "play/bands", 1.3};
// The time for one call of setParameter is compared with a single pair, not with F.
const Ratio change{"a band's gain changed / one transform pair", "changeGain/linearPhase", "transforms/1", 8};
const Ratio changeWithPhase{"the same at full phase", "changeGain/fullPhase", "transforms/1", 8};

}  // namespace
}  // namespace ZVK::test
