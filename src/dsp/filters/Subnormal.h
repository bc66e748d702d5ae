#pragma once

#include <cmath>
#include <limits>

namespace velk {

/// Ends a decay at zero before it reaches the subnormal numbers, on which arithmetic is slow.
inline float flushSubnormal(float value) {
    // As a branch that is nearly always predicted, this adds nothing to the latency of a recursion.
    if (std::abs(value) < std::numeric_limits<float>::min()) [[unlikely]] {
        return 0.0f;
    }
    return value;
}

}  // namespace velk
