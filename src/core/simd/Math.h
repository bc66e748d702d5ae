#pragma once

#include "core/simd/Float4.h"

#include <numbers>

// The library's exp, log and sin take tens of nanoseconds for one value. These take about one for four, and are as
// exact as single precision allows to within a few units in the last place.
namespace velk::simd {

/// c0 + c1 x + c2 x² + ...
template <class... Rest> Float4 polynomial([[maybe_unused]] Float4 x, float c0, Rest... rest) {
    if constexpr (sizeof...(rest) == 0) {
        return c0;
    } else {
        return c0 + x * polynomial(x, rest...);
    }
}

inline constexpr int kMantissaBits = std::numeric_limits<float>::digits - 1;

/// As exp2(), for callers who know that x lies between -125 and 127.
inline Float4 exp2InRange(Float4 x) {
    const __m128i whole = _mm_cvtps_epi32(x.raw());
    const Float4 fraction = x - Float4(_mm_cvtepi32_ps(whole));
    // The minimax fit of 2^f on [-1/2, 1/2] that passes through (0, 1).
    const Float4 power =
        polynomial(fraction, 1.0f, 0.693146978f, 0.240222421f, 0.0555073375f, 0.00967151268f, 0.00132647267f);
    return Float4(_mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(power.raw()), _mm_slli_epi32(whole, kMantissaBits))));
}

/// 2^x, exact for whole x. The result is always positive, finite and normal: x counts as at least -125 (NaN too) and
/// at most 127.
inline Float4 exp2(Float4 x) {
    return exp2InRange(clamp(x, -125.0f, 127.0f));
}

/// The base-2 logarithm of x >= 0, exact for powers of two. It is always finite: 0 gives -127.
inline Float4 log2(Float4 x) {
    // Splits x into 2^exponent times a mantissa between sqrt(1/2) and sqrt(2).
    const __m128i bits = _mm_castps_si128(x.raw());
    const __m128i rootHalf = _mm_castps_si128(_mm_set1_ps(std::numbers::sqrt2_v<float> / 2));
    const __m128i exponent = _mm_srai_epi32(_mm_sub_epi32(bits, rootHalf), kMantissaBits);
    const Float4 mantissa(_mm_castsi128_ps(_mm_sub_epi32(bits, _mm_slli_epi32(exponent, kMantissaBits))));

    // ln m = 2 (s + s³/3 + s⁵/5 + ...) with s = (m - 1) / (m + 1)
    constexpr float k = 2 * std::numbers::log2e_v<float>;
    const Float4 s = (mantissa - 1.0f) / (mantissa + 1.0f);
    return Float4(_mm_cvtepi32_ps(exponent)) + s * polynomial(s * s, k, k / 3, k / 5, k / 7);
}

struct SinCos {
    Float4 sin;
    Float4 cos;
};

/// For angles up to some thousands of radians. The angle 0 gives exactly 0 and 1.
inline SinCos sincos(Float4 angle) {
    // A quarter turn in two parts, the first so short that its multiples are exact.
    constexpr double kQuarterTurn = std::numbers::pi / 2;
    constexpr float kCoarse = 1.5703125f;
    constexpr auto kFine = static_cast<float>(kQuarterTurn - double{kCoarse});

    const __m128i quadrant = _mm_cvtps_epi32((angle * static_cast<float>(1 / kQuarterTurn)).raw());
    const Float4 turns(_mm_cvtepi32_ps(quadrant));
    const Float4 x = angle - turns * kCoarse - turns * kFine;
    const Float4 sine = x * polynomial(x * x, 1.0f, -1.0f / 6, 1.0f / 120, -1.0f / 5040, 1.0f / 362880);
    const Float4 cosine = polynomial(x * x, 1.0f, -1.0f / 2, 1.0f / 24, -1.0f / 720, 1.0f / 40320);

    // Each quarter turn takes (sin, cos) to (cos, -sin).
    const __m128i one = _mm_set1_epi32(1);
    const Mask4 isOdd{_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(quadrant, one), one))};
    const auto negateInSecondHalf = [](__m128i quarters, Float4 value) {
        constexpr int kSignBit = 31;
        return Float4(_mm_xor_ps(value.raw(), _mm_castsi128_ps(_mm_slli_epi32(_mm_srli_epi32(quarters, 1), kSignBit))));
    };
    return {negateInSecondHalf(quadrant, select(isOdd, cosine, sine)),
            negateInSecondHalf(_mm_add_epi32(quadrant, one), select(isOdd, sine, cosine))};
}

}  // namespace velk::simd
