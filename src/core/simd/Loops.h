#pragma once

#include "core/simd/Float4.h"

#include <algorithm>
#include <span>

namespace velk::simd {

/// out[i] = operation(inputs[i]...), four at a time and in ascending order, for a buffer of any length.
///
/// Each input holds at least as many floats as `out`, and may be `out` itself or start further into it. The odd
/// samples at the end go through the same arithmetic as the others, so results do not depend on where a block ends.
template <class Operation, class... Floats>
[[gnu::flatten]] void transform(std::span<float> out, Operation operation, const Floats*... inputs) {
    float* const results = out.data();
    const std::size_t rest = out.size() % Float4::kSize;
    const std::size_t whole = out.size() - rest;
    for (std::size_t i = 0; i < whole; i += Float4::kSize) operation(Float4::load(inputs + i)...).store(results + i);
    if (rest != 0) operation(Float4::load(inputs + whole, rest)...).store(results + whole, rest);
}

/// As transform(), with the indices as the operation's first argument.
template <class Operation, class... Floats>
void transformIndexed(std::span<float> out, Operation operation, const Floats*... inputs) {
    const auto counting = [operation, index = Float4::countingFrom(0)](auto... values) mutable {
        const Float4 result = operation(index, values...);
        index += static_cast<float>(Float4::kSize);
        return result;
    };
    transform(out, counting, inputs...);
}

/// From this many floats on, the C library copies and fills faster than a loop here; below it, calling it costs more.
inline constexpr std::size_t kLongRun = 128;

/// to[i] = from[i], for buffers that do not overlap. A short run is copied here, since calling the C library would
/// cost more than the copy; a long one goes there, where it is copied faster. Blocks copy so often that the whole
/// groups of four are copied inline.
inline void copy(std::span<const float> from, float* to) {
    const std::size_t count = from.size();
    if (count >= kLongRun) {
        std::copy_n(from.data(), count, to);
        return;
    }
    const std::size_t whole = count - count % Float4::kSize;
    for (std::size_t i = 0; i < whole; i += Float4::kSize) {
        // The empty statement keeps GCC from turning the loop into the very call of memcpy that it is here to spare.
        __m128 lanes = _mm_loadu_ps(from.data() + i);
        asm("" : "+x"(lanes));
        _mm_storeu_ps(to + i, lanes);
    }
    if (whole != count) {
        transform(
            {to + whole, count - whole}, [](Float4 x) { return x; }, from.data() + whole);
    }
}

/// values[i] = value, short runs here and long ones in the C library, as copy() does.
inline void fill(std::span<float> values, float value) {
    if (values.empty()) return;
    if (values.size() >= kLongRun) {
        std::fill_n(values.data(), values.size(), value);
        return;
    }
    // GCC would turn a loop that stores zeros into a call of memset or a string instruction, which take longer to
    // start than a block of 16 samples takes to fill. The empty statement hides what the register holds.
    __m128 lanes = _mm_set1_ps(value);
    asm("" : "+x"(lanes));
    transform(values, [lanes] { return Float4(lanes); });
}

inline void scale(std::span<float> values, float factor) {
    transform(
        values, [factor](Float4 x) { return x * factor; }, values.data());
}

/// sums[i] += addends[i]
inline void add(std::span<float> sums, const float* addends) {
    transform(
        sums, [](Float4 a, Float4 b) { return a + b; }, sums.data(), addends);
}

/// products[i] *= factors[i]
inline void multiply(std::span<float> products, const float* factors) {
    transform(
        products, [](Float4 a, Float4 b) { return a * b; }, products.data(), factors);
}

/// The largest absolute values of `values` and `sofar`, lane by lane: a running peak that leaves finding the
/// largest lane to the reader. NaN does not count.
inline Float4 peaks(std::span<const float> values, Float4 sofar) {
    // Two running maxima, so that neither has to wait for its own last step.
    Float4 even = sofar;
    Float4 odd = 0.0f;
    for (; values.size() >= 2 * Float4::kSize; values = values.subspan(2 * Float4::kSize)) {
        even = max(abs(Float4::load(values.data())), even);
        odd = max(abs(Float4::load(values.data() + Float4::kSize)), odd);
    }
    for (const float value : values) even = max(abs(Float4(value)), even);
    return max(even, odd);
}

/// The largest absolute value, 0 for none. NaN does not count.
inline float peak(std::span<const float> values) {
    return largestLane(peaks(values, 0.0f));
}

}  // namespace velk::simd
