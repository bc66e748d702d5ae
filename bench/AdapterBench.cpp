// What the way from the host to the engine adds to a stereo block of FFT work.

#include "bench/support/Figures.h"
#include "core/FloatMode.h"
#include "dsp/fft/FFT.h"
#include "host/Audio.h"
#include "plugin/vst/AdapterTest.h"

#include <benchmark/benchmark.h>

namespace velk::test {
namespace {

// Both benchmarks hand over blocks of this length, so their times can be divided without scaling.
constexpr int kFrames = 512;

/// The equalizer's framing with nothing done to the spectrum: the least work that the adapter can be compared with.
class TransformEngine : public Engine {
public:
    explicit TransformEngine(Module* owner)
        : Engine(owner), left_(owner, kSize, kFraming), right_(owner, kSize, kFraming) {}

    void process(IOPinConfig& inputs, IOPinConfig& outputs, int /*frames*/) override {
        left_.process(*inputs.getChannel(0), *outputs.getChannel(0));
        right_.process(*inputs.getChannel(1), *outputs.getChannel(1));
    }

private:
    // With an overlap of 4, a hop is 4096 / 4 = 1024 frames, so a block of 512 is half a hop.
    static constexpr int kSize = 4096;
    static constexpr Framing kFraming{.overlap = 4};

    FFT<float> left_;
    FFT<float> right_;
};

struct TransformInfo : GainInfo {
    std::unique_ptr<Engine> createEngine(Module* module) const override {
        return std::make_unique<TransformEngine>(module);
    }
};

struct Rig {
    Rig() {
        installGainProduct(installation);
        instance.emplace(createAdapter, host::Setup{.blockSize = kFrames});
    }

    Installation installation;
    RunningMission mission{std::make_unique<TransformInfo>()};
    // Optional, so that the constructor's body can create it after the product is installed; a
    // plain member would be built before the body runs.
    std::optional<host::Instance> instance;
    host::Audio input = host::makePinkNoise(kFrames);
    host::Audio output = host::makeSilence(kFrames);
    // These point into the sample buffers above, so they must be declared after them, and a copied
    // Rig would still point at the first one's samples.
    std::array<float*, 2> inputs{input.channels[0].data(), input.channels[1].data()};
    std::array<float*, 2> outputs{output.channels[0].data(), output.channels[1].data()};
};

void engineAlone(benchmark::State& state) {
    Rig rig;
    IOConfig layout = makeLayout(PinKind::Stereo, PinKind::Stereo);
    for (int channel = 0; channel < 2; ++channel) {
        layout.getInputs().getChannel(channel)->wrap(rig.inputs[channel], kFrames);
        layout.getOutputs().getChannel(channel)->wrap(rig.outputs[channel], kFrames);
    }
    // The engine comes out of a running instance, so both benchmarks time the same kind of engine
    // on the same buffers. It belongs to the rig and must not be used after it.
    Engine& engine = *getAdapter(*rig.instance).getPlugin()->getFirstModule()->getEngine();
    // The direct call goes round the adapter, so the processing mode is set here.
    const FloatMode floatMode;
    for (auto _ : state) engine.process(layout.getInputs(), layout.getOutputs(), kFrames);
}
BENCHMARK(engineAlone);

void throughAdapter(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.instance->process(rig.inputs.data(), rig.outputs.data(), kFrames);
}
BENCHMARK(throughAdapter);

// The last two names must match the benchmark functions. With the engine at 20 us, the adapter may
// take 22.
const bench::Ratio adapterCost{"block through the adapter / engine alone", "throughAdapter", "engineAlone", 1.1};

}  // namespace
}  // namespace velk::test
