#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velk {

/// The nearest `int`, for arithmetic on numbers from a file, done in 64 bits.
[[nodiscard]] constexpr int saturateToInt(std::int64_t value) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

}  // namespace velk
