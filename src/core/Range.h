/*
 * Tests values and ranges against a closed interval, so {1, 3} and {3, 5} overlap at 3, and a
 * default numeric range contains 0.
 */
#pragma once

namespace velk {

/// From `low` to `high`, both included.
template <class T> struct Range {
    T low{};
    T high{};

    [[nodiscard]] constexpr bool contains(T value) const { return low <= value && value <= high; }
    [[nodiscard]] constexpr bool contains(const Range& other) const { return low <= other.low && other.high <= high; }
    [[nodiscard]] constexpr bool overlaps(const Range& other) const { return low <= other.high && other.low <= high; }
    constexpr bool operator==(const Range&) const = default;
};

}  // namespace velk
