/*
 * Holds the parts of Point that need floating-point arithmetic or the full Rect, whose right and
 * bottom edges count as inside.
 */
#include "core/Point.h"

#include "core/Rect.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace velk {

Point Point::operator*(float factor) const {
    // The casts drop the fraction: 7 * 0.25 = 1.75 gives 1, where scale() gives 2.
    return {static_cast<int>(static_cast<float>(x) * factor), static_cast<int>(static_cast<float>(y) * factor)};
}

Point Point::operator*=(float factor) {
    scale(factor, factor);
    return *this;
}

void Point::scale(float factorX, float factorY) {
    x = roundToInt(static_cast<float>(x) * factorX);
    y = roundToInt(static_cast<float>(y) * factorY);
}

void Point::constrainTo(const Rect& bounds) {
    x = std::min(std::max(x, bounds.left), bounds.right);
    y = std::min(std::max(y, bounds.top), bounds.bottom);
}

float Point::distance(Point p) const {
    return static_cast<float>(std::hypot(p.x - x, p.y - y));
}

float Point::angleTo(Point p) const {
    // The x difference comes first and is reversed, which puts zero straight down: from (0, 0) to
    // (-5, 0) it is atan2(5, 0), pi/2.
    return static_cast<float>(std::atan2(x - p.x, p.y - y));
}

}  // namespace velk
