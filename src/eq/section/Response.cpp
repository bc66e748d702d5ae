/*
 * Converts a section's curves from ascending bins to the engine's order, four at a time, and
 * prepares the logarithms and complex factors that a frame needs.
 */
#include "eq/section/Response.h"

#include "core/simd/Math.h"

namespace ZVK {

using velk::Complex4;
using velk::Float4;

namespace {

/// Steep cuts underflow to 0, from where the dynamic equalizer could not lift them again. This is -600 dB.
constexpr float kDeepestCut = 0x1p-100f;

}  // namespace

// The order must hold each bin exactly once: {0, 2, 3, 1} gives the places {0, 3, 1, 2}.
BinOrder::BinOrder(const std::vector<int>& order) : binAt(order), placeOf(order.size()) {
    for (std::size_t place = 0; place < binAt.size(); ++place) placeOf[binAt[place]] = static_cast<int>(place);
}

void Response::assign(const Bins& magnitude, const Bins& phase, float phaseAmount, const BinOrder& order) {
    const auto gather = [&](const Bins& values, std::size_t place) {
        const int* bins = &order.binAt[place];
        return Float4(values[bins[0]], values[bins[1]], values[bins[2]], values[bins[3]]);
    };
    isReal_ = phaseAmount == 0.0f;
    for (std::size_t place = 0; place < magnitude_.size(); place += Float4::kSize) {
        // The floor also keeps the logarithm finite, at -100 or above.
        const Float4 length = max(gather(magnitude, place), kDeepestCut);
        // An amount of 0 skips the phases, whose contents may be out of date then.
        const auto turn = phaseAmount == 0.0f ? velk::simd::SinCos{.sin = 0.0f, .cos = 1.0f}
                                              : sincos(gather(phase, place) * phaseAmount);
        length.store(&magnitude_[place]);
        log2(length).store(&logMagnitude_[place]);
        (length * turn.cos).store(&real_[place]);
        (length * turn.sin).store(&imaginary_[place]);
    }
}

}  // namespace ZVK
