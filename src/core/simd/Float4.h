#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

/// Its functions are found through their arguments, and so never compete with the scalar ones of the same names.
namespace velk::simd {

/// The outcome of comparing two Float4, lane by lane.
struct Mask4 {
    __m128 bits;
};

/// Four floats in one SSE2 register. A float converts to four copies of itself, so formulas read as they would for
/// one value. Addresses need no alignment.
class Float4 {
public:
    static constexpr std::size_t kSize = 4;

    Float4() = default;
    Float4(float value) : lanes_(_mm_set1_ps(value)) {}
    Float4(float a, float b, float c, float d) : lanes_(_mm_setr_ps(a, b, c, d)) {}
    explicit Float4(__m128 lanes) : lanes_(lanes) {}

    /// first, first + 1, first + 2, first + 3
    static Float4 countingFrom(float first) { return Float4(0, 1, 2, 3) + first; }

    static Float4 load(const float* source) { return Float4(_mm_loadu_ps(source)); }
    void store(float* destination) const { _mm_storeu_ps(destination, lanes_); }

    /// For the end of a buffer: reads one to four floats and repeats the last in the lanes left over.
    static Float4 load(const float* source, std::size_t count) {
        const auto at = [=](std::size_t lane) { return source[std::min(lane, count - 1)]; };
        return {at(0), at(1), at(2), at(3)};
    }
    void store(float* destination, std::size_t count) const { std::copy_n(toArray().begin(), count, destination); }

    /// Lanes 0 and 1 from one address, lanes 2 and 3 from another.
    static Float4 loadPairs(const float* low, const float* high) {
        const __m128 first = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(low));
        return Float4(_mm_loadh_pi(first, reinterpret_cast<const __m64*>(high)));
    }
    void storePairs(float* low, float* high) const {
        _mm_storel_pi(reinterpret_cast<__m64*>(low), lanes_);
        _mm_storeh_pi(reinterpret_cast<__m64*>(high), lanes_);
    }

    [[nodiscard]] __m128 raw() const { return lanes_; }
    [[nodiscard]] std::array<float, kSize> toArray() const {
        std::array<float, kSize> values;
        store(values.data());
        return values;
    }
    [[nodiscard]] float operator[](std::size_t lane) const { return toArray()[lane]; }

    friend Float4 operator+(Float4 a, Float4 b) { return Float4(_mm_add_ps(a.lanes_, b.lanes_)); }
    friend Float4 operator-(Float4 a, Float4 b) { return Float4(_mm_sub_ps(a.lanes_, b.lanes_)); }
    friend Float4 operator*(Float4 a, Float4 b) { return Float4(_mm_mul_ps(a.lanes_, b.lanes_)); }
    friend Float4 operator/(Float4 a, Float4 b) { return Float4(_mm_div_ps(a.lanes_, b.lanes_)); }
    friend Float4 operator-(Float4 a) { return Float4(_mm_xor_ps(a.lanes_, _mm_set1_ps(-0.0f))); }
    Float4& operator+=(Float4 other) { return *this = *this + other; }
    Float4& operator-=(Float4 other) { return *this = *this - other; }
    Float4& operator*=(Float4 other) { return *this = *this * other; }

    // Every comparison with NaN is false.
    friend Mask4 operator<(Float4 a, Float4 b) { return {_mm_cmplt_ps(a.lanes_, b.lanes_)}; }
    friend Mask4 operator<=(Float4 a, Float4 b) { return {_mm_cmple_ps(a.lanes_, b.lanes_)}; }
    friend Mask4 operator>(Float4 a, Float4 b) { return b < a; }
    friend Mask4 operator>=(Float4 a, Float4 b) { return b <= a; }

private:
    __m128 lanes_ = _mm_setzero_ps();
};

/// `value` where the mask holds, 0 elsewhere.
inline Float4 keepWhere(Mask4 mask, Float4 value) {
    return Float4(_mm_and_ps(mask.bits, value.raw()));
}

inline Float4 select(Mask4 mask, Float4 ifTrue, Float4 ifFalse) {
    return Float4(_mm_or_ps(_mm_and_ps(mask.bits, ifTrue.raw()), _mm_andnot_ps(mask.bits, ifFalse.raw())));
}

/// Where `a` is NaN, min and max answer `b`; so clamp turns NaN into `low`.
inline Float4 min(Float4 a, Float4 b) {
    return Float4(_mm_min_ps(a.raw(), b.raw()));
}

inline Float4 max(Float4 a, Float4 b) {
    return Float4(_mm_max_ps(a.raw(), b.raw()));
}

inline Float4 clamp(Float4 x, Float4 low, Float4 high) {
    return min(max(x, low), high);
}

inline Float4 abs(Float4 x) {
    return Float4(_mm_andnot_ps(_mm_set1_ps(-0.0f), x.raw()));
}

inline Float4 sqrt(Float4 x) {
    return Float4(_mm_sqrt_ps(x.raw()));
}

/// Turns subnormal numbers, and NaN, into 0.
inline Float4 flushSubnormal(Float4 x) {
    return keepWhere(abs(x) >= std::numeric_limits<float>::min(), x);
}

/// Turns into 0 what is too small to survive an addition of 1e-18, long before a decay would become subnormal.
inline Float4 flushTiny(Float4 x) {
    constexpr float kTiny = 1e-18f;
    return (x + kTiny) - kTiny;
}

/// Turns infinities and NaN into 0.
inline Float4 keepFinite(Float4 x) {
    return keepWhere(abs(x) <= std::numeric_limits<float>::max(), x);
}

inline float sumOfLanes(Float4 x) {
    const auto lanes = x.toArray();
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

/// Of lanes that are not NaN. Shuffled within the register: a trip through memory would stall the load.
inline float largestLane(Float4 x) {
    const __m128 pairs = _mm_max_ps(x.raw(), _mm_movehl_ps(x.raw(), x.raw()));
    return _mm_cvtss_f32(_mm_max_ss(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 1, 1, 1))));
}

/// For a sequence read four at a time: the value before each lane of `current`.
inline Float4 predecessors(Float4 previous, Float4 current) {
    const __m128 seam = _mm_shuffle_ps(previous.raw(), current.raw(), _MM_SHUFFLE(0, 0, 3, 3));
    return Float4(_mm_shuffle_ps(seam, current.raw(), _MM_SHUFFLE(2, 1, 2, 0)));
}

/// Lanes 0 and 1 of `low` with lanes 2 and 3 of `high`.
inline Float4 joinPairs(Float4 low, Float4 high) {
    return Float4(_mm_shuffle_ps(low.raw(), high.raw(), _MM_SHUFFLE(3, 2, 1, 0)));
}

}  // namespace velk::simd

namespace velk {
using simd::Float4;
}
