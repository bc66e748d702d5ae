#pragma once

#include <bit>
#include <cstdint>

namespace velk {

/// Ends a decay at zero before it reaches the subnormal numbers, on which arithmetic is slow.
inline float flushSubnormal(float value) {
    // Tested as an integer this is a predicted branch, which adds nothing to the latency of a recursion.
    constexpr std::uint32_t kExponentBits = 0x7f800000;
    if ((std::bit_cast<std::uint32_t>(value) & kExponentBits) == 0) [[unlikely]] {
        return 0.0f;
    }
    return value;
}

}  // namespace velk
