/*
 * Checks the four-lane float type: its functions against the standard library, exact results at
 * chosen points, unusable input, complex numbers in pairs, and the loops that apply it to spans of
 * any length.
 */
#include "core/simd/Complex4.h"
#include "core/simd/Loops.h"
#include "core/simd/Math.h"

#include <cmath>
#include <gmock/gmock.h>
#include <numeric>
#include <vector>

namespace velk {
namespace {

using testing::ElementsAre;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Float4, TheFunctionsAgreeWithTheLibraryToSinglePrecision) {
    for (int i = -4000; i <= 4000; ++i) {
        // Reaches from -122.8 to 122.8, where the power of two is still a normal float.
        const float x = static_cast<float>(i) * 0.0307f;
        const double power = std::exp2(double{x});
        const auto rounded = static_cast<float>(power);
        ASSERT_NEAR(exp2(Float4(x))[0] / power, 1, 3e-7) << x;
        // The reference starts from the same rounded power, so the rounding of the input does not
        // count as an error of log2().
        ASSERT_NEAR(log2(Float4(rounded))[1], std::log2(double{rounded}), 2e-7 * std::max(1.0f, std::abs(x))) << x;
        const auto [sine, cosine] = sincos(Float4(x));
        ASSERT_NEAR(sine[2], std::sin(double{x}), 2e-7) << x;
        ASSERT_NEAR(cosine[3], std::cos(double{x}), 2e-7) << x;
    }
}

TEST(Float4, TheFunctionsAreExactWhereAFlatResponseNeedsThemToBe) {
    EXPECT_THAT(exp2(Float4(0, 1, -3, 20)).toArray(), ElementsAre(1, 2, 0.125f, 1048576));
    // The logarithm of 0 is -127 here, not minus infinity, so later arithmetic stays finite.
    EXPECT_THAT(log2(Float4(1, 2, 0.125f, 0)).toArray(), ElementsAre(0, 1, -3, -127));
    EXPECT_EQ(sincos(Float4(0.0f)).sin[0], 0);
    EXPECT_EQ(sincos(Float4(0.0f)).cos[0], 1);
}

TEST(Float4, APowerIsNeverZeroOrInfinite) {
    for (const float power : exp2(Float4(-1e9f, kInfinity, -kInfinity, kNaN)).toArray())
        EXPECT_TRUE(std::isnormal(power));
}

TEST(Float4, UnusableValuesCanBeTurnedIntoZero) {
    EXPECT_THAT(keepFinite(Float4(kNaN, kInfinity, -kInfinity, -2)).toArray(), ElementsAre(0, 0, 0, -2));
    // The smallest normal float is about 1.18e-38, so 1e-40 becomes zero and 2e-38 stays.
    EXPECT_THAT(flushSubnormal(Float4(1e-40f, -1e-40f, 2e-38f, -2)).toArray(), ElementsAre(0, 0, 2e-38f, -2));
}

TEST(Float4, ComplexNumbersAreReadMultipliedAndWrittenAsPairs) {
    // Real and imaginary parts alternate: 1, i, 3+4i and -1+2i. The third has the magnitude 5 and
    // the square 9 - 16 + 24i, which is -7+24i.
    std::array<float, 8> pairs{1, 0, 0, 1, 3, 4, -1, 2};
    const auto z = Complex4::load(pairs.data());
    EXPECT_EQ(z.magnitude()[2], 5);
    (z * z).store(pairs.data());
    EXPECT_THAT(pairs, ElementsAre(1, 0, -1, 0, -7, 24, -3, -4));
}

TEST(Float4, LoopsCoverEveryLengthAndTouchNothingBeyondIt) {
    // Lengths from 0 to 19 include all remainders of a division by four, with and without full
    // groups before them. The extra last element must keep its -100.
    for (std::size_t length = 0; length < 20; ++length) {
        std::vector<float> values(length + 1, -100.0f);
        std::vector<float> expected = values;
        std::iota(expected.begin(), expected.end() - 1, -100.0f);

        const auto part = std::span(values).first(length);
        simd::transformIndexed(
            part, [](Float4 i, Float4 x) { return x + i; }, part.data());
        EXPECT_EQ(values, expected);
        // Moves -100, the value of greatest magnitude, to the end, so peak() finds 100 only if it
        // includes the last incomplete group.
        std::ranges::reverse(part);
        EXPECT_EQ(simd::peak(part), length > 0 ? 100 : 0);
    }
}

}  // namespace
}  // namespace velk
