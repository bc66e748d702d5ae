#pragma once

#include "core/Point.h"

namespace velk {

/// A position between pixels, for smooth shapes. Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1).
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;

    [[nodiscard]] static constexpr Vertex cornerOf(Point p) {
        return {static_cast<float>(p.x), static_cast<float>(p.y)};
    }
    [[nodiscard]] static constexpr Vertex centerOf(Point p) { return cornerOf(p) + Vertex{0.5f, 0.5f}; }

    constexpr bool operator==(const Vertex&) const = default;
    constexpr Vertex operator+(Vertex v) const { return {x + v.x, y + v.y}; }
    constexpr Vertex operator-(Vertex v) const { return {x - v.x, y - v.y}; }
    constexpr Vertex operator*(float factor) const { return {x * factor, y * factor}; }
};

}  // namespace velk
