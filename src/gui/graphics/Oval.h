#pragma once

#include "core/Rect.h"
#include "gui/graphics/Vertex.h"

#include <vector>

namespace velk {

/// The ellipse through the centres of a rectangle's outermost pixels, traced as short straight lines.
class Oval {
public:
    explicit Oval(const Rect& bounds);

    [[nodiscard]] Vertex getCenter() const { return center_; }
    /// Counter-clockwise on the screen, between the rays from the centre through two pixels; all the way round when
    /// they are the same.
    [[nodiscard]] std::vector<Vertex> trace(Point start = {}, Point end = {}) const;

private:
    [[nodiscard]] float getAngleThrough(Point p) const;

    Vertex center_;
    Vertex radii_;
};

}  // namespace velk
