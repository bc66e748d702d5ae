#pragma once

#include "core/simd/Math.h"
#include "dsp/bands/BandSettings.h"

// The shapes of the bands: the share of a band's gain, in decibels, at a position y in octaves from its frequency.
// Each is set up once and then evaluated at four positions a call. The high shelf and the high cut are the low ones
// at -y.
namespace velk {

/// About 1 at y = 0, falling to 0 on both sides; the larger `sharpness`, the faster.
class BellShape {
public:
    BellShape(BandCurve curve, float sharpness);

    /// What a steep bell answers far from its centre is below this, and stands for 0.
    static constexpr float kNegligible = 1e-25f;

    Float4 operator()(Float4 y) const {
        const Float4 square = y * y;
        switch (family_) {
        case Family::Rational: return wide_(square) + narrow_(square);
        case Family::Steep: return narrow_(square * exp2(min(growth_ * square, kLargestExponent)));
        default: return exp2(max(growth_ * square, -kLargestExponent));
        }
    }

private:
    enum class Family { Gaussian, Rational, Steep };

    /// Keeps the arithmetic clear of infinities and subnormal numbers.
    static constexpr float kLargestExponent = 90.0f;

    struct Peak {
        float height = 0.0f;
        float falloff = 0.0f;

        Float4 operator()(Float4 square) const { return height / (1.0f + falloff * square); }
    };

    void blend(Peak wide, Peak narrow, float mix);
    void steepen(float falloff, float base, float mix);

    Family family_ = Family::Gaussian;
    Peak wide_;
    Peak narrow_;
    float growth_ = -4 * std::numbers::log2e_v<float>;  ///< Doublings per unit of y².
};

/// A step from 1 far below to 0 far above, with a bump that grows with `resonance`.
class LowShelfShape {
public:
    LowShelfShape(BandCurve curve, float resonance);

    Float4 operator()(Float4 y) const {
        const Float4 step = 1.0f / (1.0f + exp2(steepness_ * (y - 1.0f)));
        return step + bumpHeight_ * bump_(bumpScale_ * (y - bumpCenter_));
    }

private:
    BellShape bump_;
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

private:
    /// The root of u (1 - 2^(u / 24)) = -1/2. Measured in u it is the same for every slope, so no search is needed.
    static constexpr float kEdgeOffset = -4.29034639f;

    float fall_;
};

}  // namespace velk
