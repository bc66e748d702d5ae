#include "eq/section/Response.h"

#include "core/simd/Math.h"

namespace ZVK {

using velk::Complex4;
using velk::Float4;

namespace {

/// Steep cuts underflow to 0, from where the dynamic equalizer could not lift them again. This is -600 dB.
constexpr float kDeepestCut = 0x1p-100f;

}  // namespace

void Response::assign(const Bins& magnitude, const Bins& phase, float phaseAmount) {
    for (std::size_t bin = 0; bin < magnitude_.size(); bin += Float4::kSize) {
        const Float4 length = max(Float4::load(&magnitude[bin]), kDeepestCut);
        const auto turn = phaseAmount == 0.0f ? velk::simd::SinCos{.sin = 0.0f, .cos = 1.0f}
                                              : sincos(Float4::load(&phase[bin]) * phaseAmount);
        length.store(&magnitude_[bin]);
        (length * turn.cos).store(&real_[bin]);
        (length * turn.sin).store(&imaginary_[bin]);
    }
}

void Response::apply(std::span<float> spectrum) const {
    for (std::size_t bin = 0, count = magnitude_.size(); bin < count; bin += Float4::kSize)
        (Complex4::load(&spectrum[2 * bin]) * at(bin)).store(&spectrum[2 * bin]);
}

}  // namespace ZVK
