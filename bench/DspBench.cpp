/*
 * Times the FFT engine, the oversampled shaper and the band response curves, and sets each against
 * P. The engine and the shaper get one hop of 1024 samples an iteration through a common loop,
 * with noise, decaying and subnormal input, so that slow arithmetic on tiny numbers would show in
 * a ratio. The response benchmarks are registered by a loop during static initialization, because
 * their names and ratios are built from a title and a curve number.
 */
#include "bench/support/BareTransforms.h"
#include "bench/support/Figures.h"
#include "core/FloatMode.h"
#include "dsp/bands/BandResponse.h"
#include "dsp/fft/FFT.h"
#include "dsp/shaping/Oversampler.h"
#include "dsp/shaping/WaveshaperChebyshev.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

// Costs in units of P, one bare forward and inverse transform of 4096 points.
namespace velk::bench {
namespace {

constexpr int kSize = 4096;
constexpr int kHop = kSize / 4;

void bareTransforms(benchmark::State& state) {
    timeBareTransforms(state, 1);
}
BENCHMARK(bareTransforms)->Name("P");

enum class Input { Noise, Decaying, Subnormal };

/// Sixteen hops. The decay runs from full scale down through the subnormal numbers to zero.
test::Signal makeInput(Input kind) {
    // The smallest normal float is about 1.18e-38, so noise scaled by 1e-39 is subnormal.
    auto signal = test::makeNoise(16 * kHop, kind == Input::Subnormal ? 1e-39f : 0.5f);
    for (std::size_t i = 0; kind == Input::Decaying && i < signal.size(); ++i) {
        // The factor falls from 1 to nearly 2^-160. As a float it turns subnormal below 2^-126,
        // near sample 12900 of 16384, and rounds to zero below 2^-150, near sample 15360.
        signal[i] *=
            static_cast<float>(std::exp2(-160.0 * static_cast<double>(i) / static_cast<double>(signal.size())));
    }
    return signal;
}

/// One hop an iteration, in the floating-point mode that a plug-in processes in.
void processHops(benchmark::State& state, Effect& effect, Input kind) {
    // Made before the floating-point mode is set, so the mode has no part in preparing the input.
    auto signal = makeInput(kind);
    IOChannel<float> in, out(kHop);
    const FloatMode floatMode;
    std::size_t position = 0;
    for (auto _ : state) {
        in.wrap(signal.data() + position, kHop);
        effect.process(in, out);
        // The signal is a whole number of hops long, so a hop never runs over its end; after the
        // sixteenth the position is 0 again.
        position = (position + kHop) % signal.size();
    }
}

void frame(benchmark::State& state, Input kind) {
    struct Idle final : FFT<float>::Transform {
        void processSpectrum(std::span<float> /*spectrum*/) override {}
    } listener;
    // Four frames overlap, so each hop of 1024 samples completes one frame of 4096: one forward
    // and one inverse transform, the same as P. The listener is declared first and so outlives the
    // engine that it is added to.
    FFT<float> engine(nullptr, kSize, {4, WindowShape::Hann, {Windowing::BeforeForward, Windowing::AfterInverse}});
    engine.addTransform(&listener);
    processHops(state, engine, kind);
}
BENCHMARK_CAPTURE(frame, noise, Input::Noise);
BENCHMARK_CAPTURE(frame, decaying, Input::Decaying);
BENCHMARK_CAPTURE(frame, subnormal, Input::Subnormal);

void shaper(benchmark::State& state, Input kind) {
    Oversampler<WaveshaperChebyshev<3>, 16> effect;
    effect.getProcessor().setCutoff(0.95f);
    processHops(state, effect, kind);
}
BENCHMARK_CAPTURE(shaper, noise, Input::Noise);
BENCHMARK_CAPTURE(shaper, decaying, Input::Decaying);
BENCHMARK_CAPTURE(shaper, subnormal, Input::Subnormal);

const Ratio ratios[] = {
    {"a frame of the FFT engine / P", "frame/noise", "P", 1.1},
    {"1024 samples through the oversampled shaper / P", "shaper/noise", "P", 4},
    {"FFT engine, decaying input / noise", "frame/decaying", "frame/noise", 1.1},
    {"FFT engine, subnormal input / noise", "frame/subnormal", "frame/noise", 1.1},
    {"shaper, decaying input / noise", "shaper/decaying", "shaper/noise", 1.1},
    {"shaper, subnormal input / noise", "shaper/subnormal", "shaper/noise", 1.1},
};

void response(benchmark::State& state, const BandSettings& band) {
    constexpr ResponseGrid kBins{{10, 22050}};
    std::vector<float> magnitudes(kSize / 2 - 1), phases(kSize / 2 - 1);
    for (auto _ : state) {
        computeMagnitudeResponse(band, kBins, magnitudes);
        computePhaseResponse(band, kBins, phases);
    }
}

/// All curves of a type go under one title, so the figure is that of the slowest.
void addResponses(const std::string& title, BandType type, int curves, float gain) {
    for (int curve = 0; curve < curves; ++curve) {
        const std::string name = title + '/' + std::to_string(curve);
        benchmark::RegisterBenchmark(name.c_str(), response,
                                     BandSettings{type, static_cast<BandCurve>(curve), 1000, gain, 48, 2, 0.5f});
        // A local is enough here, since the constructor files the comparison in a static list. The
        // name differs for each curve and the title does not, so the largest ratio is reported.
        const Ratio ratio("magnitude and phase of the slowest " + title + " / P", name, "P", 2);
    }
}

// The initializer runs before main, which is early enough for the benchmarks to be registered when
// main runs them.
[[maybe_unused]] const bool responsesAdded = [] {
    addResponses("bell", BandType::Bell, 8, 0.25f);
    addResponses("low shelf", BandType::LowShelf, 8, 0.25f);
    addResponses("high shelf", BandType::HighShelf, 8, 0.25f);
    addResponses("low cut", BandType::LowCut, 1, 0);
    addResponses("high cut", BandType::HighCut, 1, 0);
    return true;
}();

}  // namespace
}  // namespace velk::bench
