// What the product's editor costs: in its own tick, and to the host's threads while it is open.

#include "bench/support/Figures.h"
#include "core/System.h"
#include "eq/Equalizer.h"
#include "host/EditorWindow.h"
#include "host/MessagePump.h"
#include "host/Render.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>

namespace ZVK::test {
namespace {

using velk::bench::report;

constexpr float kRate = 48000.0f;
constexpr int kHop = 1024;
constexpr int kTickMilliseconds = 50;

/// Two instances from getStageFolder() with everything switched on, one of them with its editor open.
struct Scene {
    Scene() {
        closed.switchEverythingOn();
        open.switchEverythingOn();
        window.waitForTicks();
    }

    InstalledProduct product;
    Equalizer closed{product, kRate};
    Equalizer open{product, kRate};
    host::EditorWindow window{open};
};

/// Its median leaves out the runs that other work on the machine got in the way of.
class Stopwatch {
public:
    template <class Action> void time(Action action) {
        const auto start = std::chrono::steady_clock::now();
        action();
        runs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    double getMedianMilliseconds() {
        std::ranges::sort(runs_);
        return runs_.at(runs_.size() / 2);
    }

private:
    std::vector<double> runs_;
};

/// The spectrum is not refreshed in every tick, so each of these has two periods of audio and of waiting before it.
void tick(benchmark::State& state) {
    Scene scene;
    const host::Audio sound =
        host::makePinkNoise(static_cast<std::size_t>(kRate) * 2 * kTickMilliseconds / 1000, kRate);
    Stopwatch ticks;
    for (auto _ : state) {
        host::process(scene.open, sound);
        velk::System::sleep(2 * kTickMilliseconds);
        ticks.time([&] { scene.window.waitForTicks(1); });
    }
    report("a tick with spectrum, meters and dynamic curve / its period",
           ticks.getMedianMilliseconds() / kTickMilliseconds, 0.2);
}
BENCHMARK(tick)->Iterations(40)->Repetitions(1);

/// Gives the action to both instances in turn, and lets the editor tick in between as it falls due.
template <class Action> double compareOpenWithClosed(benchmark::State& state, Scene& scene, Action action) {
    Stopwatch open;
    Stopwatch closed;
    for (auto _ : state) {
        host::pumpMessages();
        for (int round = 0; round < 8; ++round) {
            open.time([&] { action(scene.open, round); });
            closed.time([&] { action(scene.closed, round); });
        }
    }
    return open.getMedianMilliseconds() / closed.getMedianMilliseconds();
}

void play(benchmark::State& state) {
    Scene scene;
    host::Audio input = host::makePinkNoise(kHop, kRate);
    host::Audio output = input;
    const auto playHop = [&](Equalizer& equalizer, int /*round*/) {
        for (int start = 0; start < kHop; start += equalizer.getBlockSize()) {
            std::array inputs{&input.channels[0][start], &input.channels[1][start]};
            std::array outputs{&output.channels[0][start], &output.channels[1][start]};
            equalizer.process(inputs.data(), outputs.data(), equalizer.getBlockSize());
        }
    };
    report("processing, editor open / closed", compareOpenWithClosed(state, scene, playHop), 1.05);
}
BENCHMARK(play)->Iterations(500)->Repetitions(1);

void automate(benchmark::State& state) {
    Scene scene;
    const int gain = scene.open.findParameter("Gain 1.4");
    const auto changeGain = [gain](Equalizer& equalizer, int round) {
        equalizer.setParameter(gain, 0.55f + 0.001f * static_cast<float>(round));
    };
    report("a host's parameter change, editor open / closed", compareOpenWithClosed(state, scene, changeGain), 1.2);
}
BENCHMARK(automate)->Iterations(2000)->Repetitions(1);

}  // namespace
}  // namespace ZVK::test
