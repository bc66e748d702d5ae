#pragma once

namespace velk {

/// A position in pixels; y grows downwards.
struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point&) const = default;
};

}  // namespace velk
