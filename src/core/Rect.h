#pragma once

#include "core/Point.h"

#include <algorithm>
#include <iosfwd>

namespace velk {

/// A rectangle in pixels. For drawing, the right and bottom edges lie one past the last pixel; the containment tests
/// include them.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(Point topLeft, Point bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
    /// A negative width or height extends to the left or upwards.
    constexpr Rect(int x, int y, int width, int height)
        : left(std::min(x, x + width)), top(std::min(y, y + height)), right(std::max(x, x + width)),
          bottom(std::max(y, y + height)) {}
    [[nodiscard]] static constexpr Rect fromEdges(int left, int top, int right, int bottom) {
        return {Point(left, top), Point(right, bottom)};
    }

    [[nodiscard]] constexpr Rect getRect() const { return *this; }
    [[nodiscard]] constexpr int getWidth() const { return right - left; }
    [[nodiscard]] constexpr int getHeight() const { return bottom - top; }
    [[nodiscard]] constexpr int getArea() const { return getWidth() * getHeight(); }
    [[nodiscard]] constexpr Point getTopLeft() const { return {left, top}; }
    [[nodiscard]] constexpr Point getTopRight() const { return {right, top}; }
    [[nodiscard]] constexpr Point getBottomLeft() const { return {left, bottom}; }
    [[nodiscard]] constexpr Point getBottomRight() const { return {right, bottom}; }
    [[nodiscard]] constexpr Point getCenter() const { return {(left + right) / 2, (top + bottom) / 2}; }
    /// The same size at the origin.
    [[nodiscard]] constexpr Rect getExtent() const { return {0, 0, getWidth(), getHeight()}; }

    /// The all-zero rectangle stands for "none".
    [[nodiscard]] constexpr bool isSet() const { return *this != Rect(); }
    [[nodiscard]] constexpr bool isEmpty() const { return left >= right || top >= bottom; }

    constexpr bool operator==(const Rect&) const = default;

    // The orderings compare sizes, and hold only when they hold for both the width and the height.
    constexpr bool operator<(const Rect& r) const { return getWidth() < r.getWidth() && getHeight() < r.getHeight(); }
    constexpr bool operator>(const Rect& r) const { return r < *this; }
    constexpr bool operator<=(const Rect& r) const { return !isWiderOrTaller(r); }
    constexpr bool operator>=(const Rect& r) const { return !isNarrowerOrShorter(r); }
    [[nodiscard]] constexpr bool isNarrowerOrShorter(const Rect& r) const { return r.isWiderOrTaller(*this); }
    [[nodiscard]] constexpr bool isWiderOrTaller(const Rect& r) const {
        return getWidth() > r.getWidth() || getHeight() > r.getHeight();
    }

    // The arithmetic operators normalise their result: they swap the edges of a negative width or height.
    constexpr Rect operator+(Point p) const { return {left + p.x, top + p.y, getWidth(), getHeight()}; }
    constexpr Rect operator-(Point p) const { return *this + -p; }
    constexpr Rect operator+=(Point p) { return *this = *this + p; }
    constexpr Rect operator-=(Point p) { return *this = *this - p; }
    constexpr Rect operator-() const { return {-left, -top, -getWidth(), -getHeight()}; }
    /// Rounds each edge to nearest.
    Rect operator*(float factor) const;
    Rect operator/(float divisor) const { return *this * (1.0f / divisor); }

    // Sizing keeps the top-left corner.
    constexpr void setWidth(int width) { right = left + width; }
    constexpr void setHeight(int height) { bottom = top + height; }
    constexpr void setSize(int width, int height) { *this = fromEdges(left, top, left + width, top + height); }
    constexpr void setSize(const Rect& other) { setSize(other.getWidth(), other.getHeight()); }
    /// Truncates the new width and height.
    void scaleSize(float factorX, float factorY);

    constexpr void offsetEdges(int dl, int dt, int dr, int db) {
        *this = fromEdges(left + dl, top + dt, right + dr, bottom + db);
    }
    constexpr void offset(int dx, int dy) { offsetEdges(dx, dy, dx, dy); }
    constexpr void offset(Point p) { offset(p.x, p.y); }
    constexpr void inflate(int l, int t, int r, int b) { offsetEdges(-l, -t, r, b); }
    constexpr void inflate(int dx, int dy) { inflate(dx, dy, dx, dy); }
    constexpr void inflate(int n) { inflate(n, n); }
    constexpr void deflate(int dx, int dy) { inflate(-dx, -dy); }
    constexpr void deflate(int n) { inflate(-n); }

    constexpr void moveTopLeftTo(Point p) { offset(p - getTopLeft()); }
    constexpr void moveTopRightTo(Point p) { offset(p - getTopRight()); }
    constexpr void moveBottomLeftTo(Point p) { offset(p - getBottomLeft()); }
    constexpr void moveBottomRightTo(Point p) { offset(p - getBottomRight()); }
    void centerOn(Point p);
    void centerIn(const Rect& other);
    /// Moves the rectangle into `bounds`, after shrinking it if it is the larger one.
    void constrainTo(const Rect& bounds);

    [[nodiscard]] constexpr bool contains(Point p) const {
        return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
    }
    [[nodiscard]] constexpr bool contains(const Rect& r) const {
        return contains(r.getTopLeft()) && contains(r.getBottomRight());
    }
    /// Touching edges intersect.
    [[nodiscard]] constexpr bool intersects(const Rect& r) const {
        return top <= r.bottom && r.top <= bottom && left <= r.right && r.left <= right;
    }
    /// Empty, and possibly inside out, when the two do not overlap.
    [[nodiscard]] constexpr Rect getIntersection(const Rect& r) const {
        return fromEdges(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                         std::min(bottom, r.bottom));
    }
    /// The bounding rectangle of both, ignoring one that is not set.
    [[nodiscard]] Rect getUnion(const Rect& r) const;
    /// Grows to the bounding rectangle of both, set or not.
    void unite(const Rect& r);
    void include(Point p) { unite({p, p}); }
};

/// Writes "(left,top)-(right,bottom)".
std::ostream& operator<<(std::ostream& stream, const Rect& rect);

}  // namespace velk
