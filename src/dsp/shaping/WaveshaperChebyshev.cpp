#include "dsp/shaping/WaveshaperChebyshev.h"

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"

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
    flags.set(EffectFlag::Bypass, !flags.isEmpty() && isStraight_);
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
    for (auto& coefficient : coefficients_) coefficient.glide.follow(coefficient.target);
    forEachChunk(in.samples(), result, kChunkSize,
                 [this](auto source, auto destination) { shape(source, destination); });

    const auto isAt = [](const Coefficient& coefficient, float value) {
        return coefficient.glide.getCurrent() == value;
    };
    isStraight_.store(std::equal(coefficients_.begin(), coefficients_.end(), kStraightLine.begin(), isAt),
                      std::memory_order_relaxed);
    return out.getValidCount();
}

template <int Degree> void WaveshaperChebyshev<Degree>::shape(std::span<const float> in, std::span<float> out) {
    std::array<float, kChunkSize> band;
    bandFilter_.process(in, std::span(band).first(out.size()));

    std::array<Ramp, Degree> ramps;
    for (int power = 0; power < Degree; ++power) {
        ramps[power] = coefficients_[power].glide.advance(static_cast<int>(out.size()));
    }
    const auto replaceBand = [ramps](Float4 i, Float4 whole, Float4 low) {
        Float4 shaped = ramps.back().at(i) * low;
        for (int power = Degree - 2; power >= 0; --power) shaped = (shaped + ramps[power].at(i)) * low;
        return whole - low + shaped;
    };
    simd::transformIndexed(out, replaceBand, in.data(), band.data());

    dcBlocker_.process(out, out);  // Even powers leave an offset.
}

template class WaveshaperChebyshev<3>;

}  // namespace velk
