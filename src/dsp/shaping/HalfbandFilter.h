#pragma once

#include "core/simd/Float4.h"

#include <array>
#include <span>

namespace velk {

/// Doubles or halves a sample rate through two parallel chains of eight first-order allpass sections.
/// One filter serves one direction of one stream.
///
/// The four lanes hold the front halves of both chains and their back halves, so four sections run at a time.
class HalfbandFilter {
public:
    static constexpr int kCoefficientCount = 16;

    /// See designHalfband().
    explicit HalfbandFilter(double transition);

    void reset();

    /// `out` is twice as long as `in`.
    void upsample(std::span<const float> in, std::span<float> out);
    /// `in` is twice as long as `out`, and is used up.
    void downsample(std::span<float> in, std::span<float> out);

private:
    static constexpr std::size_t kStages = kCoefficientCount / Float4::kSize;

    /// The last input of each stage, and the last output of the last: one stage's output is the next one's input.
    using State = std::array<Float4, kStages + 1>;

    void filterPairs(std::span<float> pairs);
    void run(float* front, float* back, std::size_t pairCount);
    void takeHalves(const State& front, const State& back);

    std::array<Float4, kStages> coefficients_;
    State state_;
    std::array<float, 2> delayed_{};  ///< The chains carry one sample of plain delay.
};

}  // namespace velk
