#include "dsp/shaping/WaveshaperChebyshev.h"

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"
#include "dsp/mixing/Crossfade.h"

#include <algorithm>

namespace velk {
namespace {

constexpr std::size_t kChunkSize = 512;
constexpr float kHighestBandEdge = 0.49f;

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

template <int Degree> void WaveshaperChebyshev<Degree>::shape(std::span<const float> in, std::span<float> out) {
    const auto count = static_cast<int>(out.size());
    std::array<float, kChunkSize> storage;
    const auto work = std::span(storage).first(out.size());
    bandFilter_.process(in, work);

    std::array<Ramp, Degree> ramps;
    for (int power = 0; power < Degree; ++power) ramps[power] = coefficients_[power].glide.advance(count);
    const auto replaceBand = [ramps](Float4 i, Float4 whole, Float4 low) {
        Float4 shaped = ramps.back().at(i) * low;
        for (int power = Degree - 2; power >= 0; --power) shaped = (shaped + ramps[power].at(i)) * low;
        return whole - low + shaped;
    };
    simd::transformIndexed(work, replaceBand, in.data(), work.data());
    dcBlocker_.process(work, work);  // Even powers leave an offset.

    // A straight curve alone would not end in the input: the DC blocker still shifts it, and dropping that would click.
    crossfade(presence_.advance(count), in, work, out);
}

template class WaveshaperChebyshev<3>;

}  // namespace velk
