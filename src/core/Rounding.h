#pragma once

#include <cmath>
#include <concepts>

namespace velk {

/// The nearest integer; a half goes to the even one.
template <std::floating_point T> [[nodiscard]] int roundToInt(T value) {
    return static_cast<int>(std::lrint(value));
}

/// -1, 0 or 1.
template <std::floating_point T> [[nodiscard]] constexpr int sign(T value) {
    return (value > T{0}) - (value < T{0});
}

}  // namespace velk
