#include "dsp/shaping/WaveshaperChebyshev.h"

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"
#include "dsp/mixing/Crossfade.h"

#include <algorithm>

namespace velk {
namespace {

constexpr std::size_t kChunkSize = 512;
constexpr float kHighestBandEdge = 0.49f;
/// How far the DC blocker runs behind the band filter: as far as the curve takes to compute.
constexpr std::size_t kBlockerLag = 8;

// The coefficients of x to x⁶. The third and the fifth polynomial are turned over.
constexpr std::array<std::array<float, 6>, 6> kPolynomials{{
    {1},
    {0, 2},
    {3, 0, -4},
    {0, -8, 0, 8},
    {-5, 0, 20, 0, -16},
    {0, 18, 0, -48, 0, 32},
}};
constexpr const auto& kStraightLine = kPolynomials.front();

}  // namespace

template <int Degree>
WaveshaperChebyshev<Degree>::WaveshaperChebyshev(Module* owner) : Effect(owner), bandFilter_(owner), dcBlocker_(owner) {
    presence_.jumpTo(1.0f);
    bandFilter_.setQ(0.25f);
    setCutoff(0.125f);
}

template <int Degree> void WaveshaperChebyshev<Degree>::setWeights(std::initializer_list<float> weights) {
    std::copy_n(weights.begin(), std::min(weights.size(), kWeightCount), weights_.begin());
    update();
}

template <int Degree> void WaveshaperChebyshev<Degree>::setCutoff(float cutoff) {
    if (cutoff_.exchange(cutoff) == cutoff) return;
    bandFilter_.setFrequency(cutoff * cutoff * cutoff * kHighestBandEdge);
    update();
}

template <int Degree> Flags<EffectFlag> WaveshaperChebyshev<Degree>::getFlags() const {
    auto flags = Effect::getFlags();
    flags.set(EffectFlag::Bypass, !flags.isEmpty() && hasFadedOut_);
    return flags;
}

template <int Degree> void WaveshaperChebyshev<Degree>::update() {
    const bool isActive = Effect::getFlags().isEmpty();
    for (std::size_t power = 0; power < coefficients_.size(); ++power) {
        float sum = 0.0f;
        for (std::size_t row = 0; row < kWeightCount; ++row) sum += weights_[row] * kPolynomials[row][power];
        coefficients_[power].target = isActive ? sum : kStraightLine[power];
    }
}

template <int Degree> void WaveshaperChebyshev<Degree>::reset() {
    bandFilter_.clearState();
    dcBlocker_.reset();
}

template <int Degree> int WaveshaperChebyshev<Degree>::process(const IOChannel<float>& in, IOChannel<float>& out) {
    const auto result = matchOutput(in, out);
    if (getFlags().has(EffectFlag::Bypass)) {
        passThrough(in.samples(), result);
        return out.getValidCount();
    }
    presence_.follow(Effect::getFlags().isEmpty() ? 1.0f : 0.0f);
    for (auto& coefficient : coefficients_) coefficient.glide.follow(coefficient.target);
    forEachChunk(in.samples(), result, kChunkSize,
                 [this](auto source, auto destination) { shape(source, destination); });

    const bool hasFadedOut = presence_.getCurrent() == 0.0f;
    if (hasFadedOut) reset();
    hasFadedOut_.store(hasFadedOut, std::memory_order_relaxed);
    return out.getValidCount();
}

template <int Degree>
[[gnu::flatten]] void WaveshaperChebyshev<Degree>::shape(std::span<const float> in, std::span<float> out) {
    const std::size_t count = out.size();
    std::array<float, kChunkSize> storage;
    float* const work = storage.data();

    std::array<Ramp, Degree> ramps;
    for (int power = 0; power < Degree; ++power)
        ramps[power] = coefficients_[power].glide.advance(static_cast<int>(count));
    const auto replaceBand = [ramps](Float4 i, Float4 whole, Float4 low) {
        Float4 shaped = ramps.back().at(i) * low;
        for (int power = Degree - 2; power >= 0; --power) shaped = (shaped + ramps[power].at(i)) * low;
        return whole - low + shaped;
    };

    // The band filter with the curve, and the DC blocker, go through the block in one pass, the blocker a few samples
    // behind, so that the two recursions wait for their multiplications side by side rather than one after the other.
    const BiquadCoefficients band = bandFilter_.getLatestCoefficients();
    Biquad bandState = bandFilter_.getState();
    DCBlocker::State blockerState = dcBlocker_.getState();
    const std::size_t rest = count % Float4::kSize;
    const std::size_t whole = count - rest;
    std::size_t blocked = 0;  // Samples through the DC blocker, whose offset even powers leave.
    for (std::size_t start = 0; start < whole; start += Float4::kSize) {
        const float* const x = in.data() + start;
        const float low0 = bandState.step(band, x[0]);
        const float low1 = bandState.step(band, x[1]);
        const float low2 = bandState.step(band, x[2]);
        const float low3 = bandState.step(band, x[3]);
        const Float4 index = Float4::countingFrom(static_cast<float>(start));
        replaceBand(index, Float4::load(x), Float4(low0, low1, low2, low3)).store(work + start);
        if (start >= kBlockerLag) {
            for (std::size_t i = 0; i < Float4::kSize; ++i, ++blocked) work[blocked] = blockerState.step(work[blocked]);
        }
    }
    if (rest != 0) {
        std::array<float, Float4::kSize> low{};
        for (std::size_t i = 0; i < rest; ++i) low[i] = bandState.step(band, in[whole + i]);
        const Float4 index = Float4::countingFrom(static_cast<float>(whole));
        replaceBand(index, Float4::load(in.data() + whole, rest), Float4::load(low.data())).store(work + whole, rest);
    }
    for (; blocked < count; ++blocked) work[blocked] = blockerState.step(work[blocked]);
    bandFilter_.getState() = bandState;
    dcBlocker_.setState(blockerState);

    // A straight curve alone would not end in the input: the DC blocker still shifts it, and dropping that would click.
    crossfade(presence_.advance(static_cast<int>(count)), in, std::span(work, count), out);
}

template class WaveshaperChebyshev<3>;

}  // namespace velk
