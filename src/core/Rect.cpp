/*
 * Holds the rectangle operations that are not inline: scaling, centring, fitting into bounds and
 * uniting, all on integer edges.
 */
#include "core/Rect.h"

#include <ostream>

namespace velk {

// Scales the corners rather than the size, so rectangles that share an edge still share it
// afterwards.
Rect Rect::operator*(float factor) const {
    Point topLeft = getTopLeft();
    Point bottomRight = getBottomRight();
    topLeft *= factor;
    bottomRight *= factor;
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

void Rect::scaleSize(float factorX, float factorY) {
    setSize(static_cast<int>(static_cast<float>(getWidth()) * factorX),
            static_cast<int>(static_cast<float>(getHeight()) * factorY));
}

void Rect::centerOn(Point p) {
    offset(p - getCenter());
    // The centre rounds toward zero, so a move across an axis can fall one pixel short.
    offset(p - getCenter());
}

void Rect::centerIn(const Rect& other) {
    moveTopLeftTo(
        {other.left + (other.getWidth() - getWidth()) / 2, other.top + (other.getHeight() - getHeight()) / 2});
}

void Rect::constrainTo(const Rect& bounds) {
    // Shrinking comes first, so that the range allowed for the corner below cannot turn inside
    // out.
    setSize(std::min(getWidth(), bounds.getWidth()), std::min(getHeight(), bounds.getHeight()));
    Point corner = getTopLeft();
    corner.constrainTo(fromEdges(bounds.left, bounds.top, bounds.right - getWidth(), bounds.bottom - getHeight()));
    moveTopLeftTo(corner);
}

Rect Rect::getUnion(const Rect& r) const {
    if (!isSet()) return r;
    Rect result = *this;
    if (r.isSet()) result.unite(r);
    return result;
}

void Rect::unite(const Rect& r) {
    *this =
        fromEdges(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right), std::max(bottom, r.bottom));
}

std::ostream& operator<<(std::ostream& stream, const Rect& rect) {
    return stream << '(' << rect.left << ',' << rect.top << ")-(" << rect.right << ',' << rect.bottom << ')';
}

}  // namespace velk
