#pragma once

#include "core/simd/Math.h"
#include "dsp/bands/BandSettings.h"

#include <variant>

// The shapes of the bands: the share of a band's gain, in decibels, at a position y in octaves from its frequency.
// Each is set up once and then evaluated at four positions a call. The high shelf and the high cut are the low ones
// at -y.
namespace velk {

/// Where a bell is below this it stands for 0.
inline constexpr float kNegligibleBell = 1e-25f;
/// Bells stop falling after so many halvings, which keeps the arithmetic clear of infinities and subnormal numbers.
inline constexpr float kDeepestBell = 90.0f;

/// e^(-4 y²)
struct GaussianBell {
    Float4 operator()(Float4 y) const {
        return exp2InRange(max(-4 * std::numbers::log2e_v<float> * y * y, -kDeepestBell));
    }
};

/// The sum of a wide and a narrow resonance.
struct BlendedBell {
    struct Resonance {
        float height;
        float falloff;

        Float4 operator()(Float4 y) const { return height / (1.0f + falloff * (y * y)); }
    };

    Resonance wide;
    Resonance narrow;

    Float4 operator()(Float4 y) const { return wide(y) + narrow(y); }
};

/// A resonance whose skirts fall ever faster.
struct SteepBell {
    float falloff;
    float growth;  ///< Doublings of the falloff per unit of y².

    Float4 operator()(Float4 y) const {
        const Float4 square = y * y;
        return 1.0f / (1.0f + falloff * square * exp2InRange(min(growth * square, kDeepestBell)));
    }
};

/// About 1 at y = 0, falling to 0 on both sides. Visiting it outside a loop gives each kind a loop of its own.
using BellShape = std::variant<GaussianBell, BlendedBell, SteepBell>;

inline constexpr float kLeastSharpness = 0.25f;
inline constexpr float kGreatestSharpness = 4.0f;

[[nodiscard]] BellShape makeBell(BandCurve curve, float sharpness);

/// A step from 1 far below to 0 far above, with a bump that grows with `resonance`.
class LowShelfShape {
public:
    LowShelfShape(BandCurve curve, float resonance);

    /// `bump` is the bell of the same curve at its sharpest.
    template <class Bell> Float4 operator()(const Bell& bump, Float4 y) const {
        const Float4 step = 1.0f / (1.0f + exp2(steepness_ * (y - 1.0f)));
        return step + bumpHeight_ * bump(bumpScale_ * (y - bumpCenter_));
    }

private:
    float steepness_ = 0.0f;
    float bumpHeight_ = 0.0f;
    float bumpScale_ = 0.0f;
    float bumpCenter_ = 0.0f;
};

/// In doublings: 0 above the edge, -1/2 (3 dB down) at y = 0, and far below falling by 6/17 of `slope` an octave.
class LowCutShape {
public:
    explicit LowCutShape(float slope) : fall_(slope * (6.0f / 17)) {}

    Float4 operator()(Float4 y) const {
        const Float4 u = min(fall_ * y + kEdgeOffset, 0.0f);
        return u * (1.0f - exp2(u * (1.0f / 24)));
    }

    /// The octaves from the edge, where the shape leaves 0, to y = 0; negative.
    [[nodiscard]] float getEdgeOffset() const { return kEdgeOffset / fall_; }

private:
    /// The root of u (1 - 2^(u / 24)) = -1/2. Measured in u it is the same for every slope, so no search is needed.
    static constexpr float kEdgeOffset = -4.29034639f;

    float fall_;
};

}  // namespace velk
