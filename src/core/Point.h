#pragma once

namespace velk {

struct Rect;

/// A position or an offset in pixels; y grows downwards.
struct Point {
    int x = 0;
    int y = 0;

    constexpr Point() = default;
    constexpr Point(int x, int y) : x(x), y(y) {}

    constexpr bool operator==(const Point&) const = default;

    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator+(Point p) const { return {x + p.x, y + p.y}; }
    constexpr Point operator-(Point p) const { return {x - p.x, y - p.y}; }
    constexpr Point operator*(Point p) const { return {x * p.x, y * p.y}; }
    /// Neither coordinate of the divisor may be zero.
    constexpr Point operator/(Point p) const { return {x / p.x, y / p.y}; }
    constexpr Point operator+=(Point p) { return *this = *this + p; }
    constexpr Point operator-=(Point p) { return *this = *this - p; }

    /// Truncates toward zero, whereas the in-place forms round to nearest.
    Point operator*(float factor) const;
    Point operator/(float divisor) const { return *this * (1.0f / divisor); }
    Point operator*=(float factor);
    Point operator/=(float divisor) { return *this *= 1.0f / divisor; }
    void scale(float factorX, float factorY);

    [[nodiscard]] constexpr bool isLeftOf(Point p) const { return x < p.x; }
    [[nodiscard]] constexpr bool isRightOf(Point p) const { return x > p.x; }
    [[nodiscard]] constexpr bool isAbove(Point p) const { return y < p.y; }
    [[nodiscard]] constexpr bool isBelow(Point p) const { return y > p.y; }

    /// Moves the point onto or inside the rectangle's edges.
    void constrainTo(const Rect& bounds);

    [[nodiscard]] float distance(Point p) const;

    /// The direction of `p` in radians, clockwise on the screen: 0 straight down, pi/2 to the left, pi straight up,
    /// -pi/2 to the right; 0 for the point itself.
    [[nodiscard]] float angleTo(Point p) const;
};

}  // namespace velk
