#pragma once

#include "gui/graphics/Pixels.h"
#include "gui/graphics/Vertex.h"

#include <limits>
#include <span>
#include <vector>

namespace velk {

/// Fills shapes with anti-aliased edges, from the exact area that they cover of each pixel.
///
/// Each edge of an outline leaves, in the cells it passes, the amount by which the coverage changes there from left
/// to right. The running sum along a row then is the coverage, and between two edges it is one long, fast span.
class Rasterizer {
public:
    /// Starts a shape. `offset` takes the shape's coordinates to the target's; what falls outside is clipped.
    void begin(const PixelView& target, Vertex offset);
    /// The last vertex is joined to the first.
    void addPolygon(std::span<const Vertex> vertices);
    /// A line of that width through the vertices, with flat ends and bevelled corners.
    void addStroke(std::span<const Vertex> vertices, float width);
    /// Paints the shape and forgets it.
    void fill(Pixel color, int opacity);

private:
    /// The cells of a row that may be other than zero.
    struct Extent {
        int first = std::numeric_limits<int>::max();
        int last = -1;
    };

    void addEdge(Vertex from, Vertex to);
    void addCrossing(int y, float left, float right, float height);
    void fillRow(int y, Pixel color, int opacity);
    [[nodiscard]] std::span<float> getCells(int y);

    PixelView target_;
    Vertex offset_;
    std::vector<float> cells_;  ///< All zero between shapes.
    std::vector<Extent> extents_;
};

}  // namespace velk
