/*
 * Turns a band's curve and its sharpness or resonance into the constants that the shapes work
 * with. The choice of curve is made here, once, so evaluating a position no longer looks at it.
 * Bells and shelves are set up apart; the caller hands the bell to the shelf as its bump.
 */
#include "dsp/bands/BandShapes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velk {
namespace {

struct ShelfVariant {
    float width;      ///< Of the step, without resonance.
    float narrowing;  ///< What full resonance takes off the width.
    float bumpHeight;
    float bumpScale;
};

std::optional<ShelfVariant> findShelfVariant(BandCurve curve) {
    switch (curve) {
    case BandCurve::Broad: return {{12, 4, 0.2f, 0.15f}};
    case BandCurve::Medium: return {{12, 4, 0.25f, 0.125f}};
    case BandCurve::Narrow: return {{12, 4, 0.3f, 0.1f}};
    case BandCurve::Round: return {{12, 4, 0.3f, 0.2f}};
    case BandCurve::Steep: return {{10, 5, 0.2f, 0.25f}};
    case BandCurve::Sharp: return {{10, 5, 0.25f, 0.2f}};
    case BandCurve::Dynamic: return {{12, 4, 0, 0}};
    default: return std::nullopt;
    }
}

}  // namespace

BellShape makeBell(BandCurve curve, float sharpness) {
    // Sharpness 0.25 gives 0 and 4 gives 1, with values beyond clamped. Sharpness 1 gives 0.75 /
    // 3.75 = 0.2, so a Broad bell gets heights 0.8 and 0.2, which still add up to 1 at y = 0.
    const float mix = std::clamp((sharpness - kLeastSharpness) / (kGreatestSharpness - kLeastSharpness), 0.0f, 1.0f);
    const auto blend = [mix](BlendedBell::Resonance wide, BlendedBell::Resonance narrow) {
        return BlendedBell{{wide.height * (1 - mix), wide.falloff}, {narrow.height * mix, narrow.falloff}};
    };
    const auto steep = [mix](float falloff, float base) {
        return SteepBell{falloff * std::lerp(0.1f, 1.0f, mix), std::log2(base)};
    };
    switch (curve) {
    case BandCurve::Broad: return blend({1, 4}, {1, 32});
    case BandCurve::Medium: return blend({1, 8}, {1, 64});
    case BandCurve::Narrow: return blend({1, 12}, {1, 88});
    case BandCurve::Round: return blend({1, 6}, {1, 48});
    case BandCurve::Steep: return steep(40, 16);
    case BandCurve::Sharp: return steep(80, 12);
    // Unequal heights let the peak grow from 0.9 to 1.2 with the mix.
    case BandCurve::Dynamic: return blend({0.9f, 4}, {1.2f, 8});
    default: return GaussianBell{};
    }
}

LowShelfShape::LowShelfShape(BandCurve curve, float resonance) {
    constexpr float kLog2e = std::numbers::log2e_v<float>;
    if (const auto variant = findShelfVariant(curve)) {
        const float amount = std::clamp(resonance, 0.0f, 1.0f);
        // The clamped amount keeps the divisor at 5 or more. From amount 0 to 1, Broad goes from 1
        // to 1.5 times log2(e), Steep from 1.2 to 2.4.
        steepness_ = kLog2e * 12 / (variant->width - variant->narrowing * amount);
        bumpHeight_ = variant->bumpHeight * amount;
        bumpScale_ = variant->bumpScale;
        return;
    }
    // The Gaussian shelf has a dip in the middle of its step instead.
    steepness_ = kLog2e * 2;
    // At resonance 1 the step's 0.5 at y = 1 becomes 0.45.
    bumpHeight_ = -0.05f * resonance;
    bumpScale_ = 0.25f;
    bumpCenter_ = 1.0f;
}

}  // namespace velk
