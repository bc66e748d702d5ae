/*
 * Turns an ellipse or an arc of it into a list of vertices. The constructor derives centre and
 * radii from a rectangle, and `trace` walks the angle between two points in equal steps. For
 * bounds from 0 to 10 the centre is 5 and the radius 4.5, so the curve runs from 0.5 to 9.5.
 */
#include "gui/graphics/Oval.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk {

Oval::Oval(const Rect& bounds)
    : center_(Vertex::cornerOf(bounds.getTopLeft() + bounds.getBottomRight()) * 0.5f),
      radii_(Vertex::cornerOf({std::max(bounds.getWidth() - 1, 0), std::max(bounds.getHeight() - 1, 0)}) * 0.5f) {}

std::vector<Vertex> Oval::trace(Point start, Point end) const {
    const float first = getAngleThrough(start);
    float sweep = getAngleThrough(end) - first;
    // Equal points give a sweep of zero, which becomes a full turn.
    if (sweep <= 0.0f) sweep += 2.0f * std::numbers::pi_v<float>;

    // A chord of this angle strays from the curve by less than a thirtieth of a pixel.
    const float chordAngle = 0.5f / std::sqrt(std::max({radii_.x, radii_.y, 1.0f}));
    // A full circle of radius 4.5 has a chord angle of 0.236, so 6.283 / 0.236 gives 27 chords and
    // 28 vertices.
    const int chords = static_cast<int>(sweep / chordAngle) + 1;
    std::vector<Vertex> vertices;
    for (int i = 0; i <= chords; ++i) {
        const float angle = first + sweep * static_cast<float>(i) / static_cast<float>(chords);
        vertices.push_back(center_ + Vertex{radii_.x * std::cos(angle), -radii_.y * std::sin(angle)});
    }
    return vertices;
}

float Oval::getAngleThrough(Point p) const {
    const Vertex ray = Vertex::cornerOf(p) - center_;
    // Scaling by the opposite radius gives the angle that `trace` needs, not the ray's visual one,
    // and avoids dividing by a zero radius. With radii 20 and 10, the ray (10, -10) gives 63.4
    // degrees, whose curve point (8.9, -8.9) lies on that ray.
    return std::atan2(-ray.y * radii_.x, ray.x * radii_.y);
}

}  // namespace velk
