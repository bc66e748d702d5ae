#include "dsp/bands/BandShapes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velk {
namespace {

constexpr float kLeastSharpness = 0.25f;
constexpr float kGreatestSharpness = 4.0f;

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

BellShape::BellShape(BandCurve curve, float sharpness) {
    const float mix = std::clamp((sharpness - kLeastSharpness) / (kGreatestSharpness - kLeastSharpness), 0.0f, 1.0f);
    switch (curve) {
    case BandCurve::Broad: blend({1, 4}, {1, 32}, mix); break;
    case BandCurve::Medium: blend({1, 8}, {1, 64}, mix); break;
    case BandCurve::Narrow: blend({1, 12}, {1, 88}, mix); break;
    case BandCurve::Round: blend({1, 6}, {1, 48}, mix); break;
    case BandCurve::Steep: steepen(40, 16, mix); break;
    case BandCurve::Sharp: steepen(80, 12, mix); break;
    case BandCurve::Dynamic: blend({0.9f, 4}, {1.2f, 8}, mix); break;
    default: break;
    }
}

void BellShape::blend(Peak wide, Peak narrow, float mix) {
    family_ = Family::Rational;
    wide_ = {wide.height * (1 - mix), wide.falloff};
    narrow_ = {narrow.height * mix, narrow.falloff};
}

void BellShape::steepen(float falloff, float base, float mix) {
    family_ = Family::Steep;
    narrow_ = {1, falloff * std::lerp(0.1f, 1.0f, mix)};
    growth_ = std::log2(base);
}

LowShelfShape::LowShelfShape(BandCurve curve, float resonance) : bump_(curve, kGreatestSharpness) {
    constexpr float kLog2e = std::numbers::log2e_v<float>;
    if (const auto variant = findShelfVariant(curve)) {
        const float amount = std::clamp(resonance, 0.0f, 1.0f);
        steepness_ = kLog2e * 12 / (variant->width - variant->narrowing * amount);
        bumpHeight_ = variant->bumpHeight * amount;
        bumpScale_ = variant->bumpScale;
        return;
    }
    // The Gaussian shelf has a dip in the middle of its step instead.
    steepness_ = kLog2e * 2;
    bumpHeight_ = -0.05f * resonance;
    bumpScale_ = 0.25f;
    bumpCenter_ = 1.0f;
}

}  // namespace velk
