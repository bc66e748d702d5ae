#pragma once

#include "core/simd/Float4.h"

namespace velk::simd {

/// Four complex numbers. In memory they are eight floats, each real part followed by its imaginary part.
struct Complex4 {
    Float4 re;
    Float4 im;

    static Complex4 load(const float* pairs) {
        const __m128 low = Float4::load(pairs).raw();
        const __m128 high = Float4::load(pairs + Float4::kSize).raw();
        return {Float4(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))),
                Float4(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)))};
    }

    void store(float* pairs) const {
        Float4(_mm_unpacklo_ps(re.raw(), im.raw())).store(pairs);
        Float4(_mm_unpackhi_ps(re.raw(), im.raw())).store(pairs + Float4::kSize);
    }

    /// Split instead: the four real parts, then the four imaginary parts.
    static Complex4 loadSplit(const float* parts) { return {Float4::load(parts), Float4::load(parts + Float4::kSize)}; }
    void storeSplit(float* parts) const {
        re.store(parts);
        im.store(parts + Float4::kSize);
    }

    [[nodiscard]] Float4 magnitude() const { return sqrt(re * re + im * im); }

    friend Complex4 operator*(const Complex4& a, const Complex4& b) {
        return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    }
    friend Complex4 operator*(const Complex4& a, Float4 factor) { return {a.re * factor, a.im * factor}; }
};

}  // namespace velk::simd

namespace velk {
using simd::Complex4;
}
