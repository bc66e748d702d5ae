/*
 * Splits a float into its exponent, which is the whole part of the logarithm, and its mantissa,
 * whose top 12 bits look up the fraction in a table built on the first call.
 */
#include "dsp/FastLog.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velk {
namespace {

constexpr int kMantissaBits = 23;
constexpr std::uint32_t kExponentMask = 0xff;
constexpr int kExponentBias = 127;
constexpr int kIndexBits = 12;
constexpr std::uint32_t kTableSize = 1u << kIndexBits;

std::array<float, kTableSize> makeMantissaLogarithms() {
    std::array<float, kTableSize> table{};
    for (std::uint32_t i = 0; i < kTableSize; ++i) {
        table[i] = static_cast<float>(std::log2(1.0 + static_cast<double>(i) / kTableSize));
    }
    return table;
}

}  // namespace

float fastLog2(float x) {
    static const auto table = makeMantissaLogarithms();
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const int exponent = static_cast<int>((bits >> kMantissaBits) & kExponentMask) - kExponentBias;
    // For 6, which is 1.5 * 2^2, the exponent is 2 and the index 2048, giving 2 + log2(1.5), about
    // 2.585. The modulo drops the exponent and sign bits. The lower mantissa bits are cut off, not
    // rounded, so the error is downwards.
    return static_cast<float>(exponent) + table[(bits >> (kMantissaBits - kIndexBits)) % kTableSize];
}

float fastLog10(float x) {
    constexpr auto kLog10Of2 = static_cast<float>(std::numbers::ln2 / std::numbers::ln10);
    return fastLog2(x) * kLog10Of2;
}

}  // namespace velk
