/*
 * Draws antialiased polygons and strokes by summing signed edge coverage. `begin` sets the target,
 * the add methods break outlines into edges, and `addEdge` cuts these at row borders and leaves
 * changes of coverage in `cells_`. `fill` adds the changes up from left to right, paints, and
 * zeroes what it read. Outlines added before one `fill` form one shape. A shape must be filled
 * before the next `begin`, which relies on the cells being zero.
 */
#include "gui/graphics/Rasterizer.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {
namespace {

/// An edge on the target's right border still writes two cells.
constexpr int kSpareCells = 2;

/// Brings infinities and NaN, which a curve of silence may hold, to a place far outside the picture.
Vertex makeFinite(Vertex v) {
    constexpr float kFar = 1.0e5f;
    // NaN fails the comparison and so becomes `kFar`.
    const auto limit = [](float x) { return x < kFar ? std::max(x, -kFar) : kFar; };
    return {limit(v.x), limit(v.y)};
}

}  // namespace

void Rasterizer::begin(const PixelView& target, Vertex offset) {
    target_ = target;
    offset_ = offset;
    const auto rows = static_cast<std::size_t>(target.height);
    // The buffer grows but does not shrink, so smaller targets reuse it. Cells left from an
    // earlier target are not cleared here.
    cells_.resize(std::max(cells_.size(), rows * static_cast<std::size_t>(target.width + kSpareCells)));
    extents_.assign(rows, {});
}

void Rasterizer::addPolygon(std::span<const Vertex> vertices) {
    // The first edge comes from the last vertex, which closes the outline.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        addEdge(makeFinite(vertices[i == 0 ? vertices.size() - 1 : i - 1]), makeFinite(vertices[i]));
}

void Rasterizer::addStroke(std::span<const Vertex> vertices, float width) {
    if (vertices.empty()) return;
    // The outline runs forward on one side of the line and back on the other. A normal of zero closes it at an end.
    Vertex at = makeFinite(vertices.front());
    Vertex normal;
    const auto turnTo = [&](Vertex next) {
        addEdge(at + normal, at + next);
        addEdge(at - next, at - normal);
        normal = next;
    };
    for (const Vertex& vertex : vertices.subspan(1)) {
        const Vertex to = makeFinite(vertex);
        const Vertex step = to - at;
        const float length = std::sqrt(step.x * step.x + step.y * step.y);
        // A repeated point has no direction, and its normal would divide by zero. If no other
        // point follows, nothing is drawn.
        if (length == 0.0f) continue;
        // The normal is half the width long: a step of (3, 4) at width 2 gives (4, -3) * 0.2 =
        // (0.8, -0.6).
        turnTo(Vertex{step.y, -step.x} * (0.5f * width / length));
        addEdge(at + normal, to + normal);
        addEdge(to - normal, at - normal);
        at = to;
    }
    turnTo({});
}

void Rasterizer::addEdge(Vertex from, Vertex to) {
    from = from + offset_;
    to = to + offset_;
    // Downward edges count as positive and upward ones as negative, so the two sides of a shape
    // cancel to its right. After the swap `from` is the upper end.
    const float direction = from.y < to.y ? 1.0f : -1.0f;
    if (direction < 0.0f) std::swap(from, to);

    const float end = std::min(to.y, static_cast<float>(target_.height));
    const auto xAt = [&](float y) { return from.x + (to.x - from.x) * ((y - from.y) / (to.y - from.y)); };
    // A horizontal edge never enters the loop, so `xAt` cannot divide by zero. An edge from (2,
    // 0.5) to (4, 2.5) crosses three rows, with heights 0.5, 1 and 0.5.
    for (float top = std::max(from.y, 0.0f); top < end;) {
        const int y = static_cast<int>(top);
        const float bottom = std::min(static_cast<float>(y + 1), end);
        // The braces select the overload that returns values; with two plain arguments the pair
        // would refer to expired temporaries.
        const auto [left, right] = std::minmax({xAt(top), xAt(bottom)});
        addCrossing(y, left, right, (bottom - top) * direction);
        top = bottom;
    }
}

/// An edge passes through row `y` between `left` and `right`, over a signed share of the row's height.
void Rasterizer::addCrossing(int y, float left, float right, float height) {
    const std::span<float> cells = getCells(y);
    const auto width = static_cast<float>(target_.width);
    // Splits a share so that the running sum is right in both pixels. A full-height edge at 2.25
    // puts 0.75 into cell 2 and 0.25 into cell 3: pixel 2 is three quarters covered, and those
    // after it fully.
    const auto deposit = [&](int column, float middle, float share) {
        const float beyond = middle - static_cast<float>(column);
        cells[static_cast<std::size_t>(column)] += share * (1.0f - beyond);
        cells[static_cast<std::size_t>(column) + 1] += share * beyond;
    };

    const float start = std::clamp(left, 0.0f, width);
    const float end = std::clamp(right, 0.0f, width);
    const int first = static_cast<int>(start);
    const int last = static_cast<int>(end);
    Extent& extent = extents_[static_cast<std::size_t>(y)];
    // `last + 1` is the second cell that `deposit` writes, which `fillRow` must reach to clear it.
    extent = {std::min(extent.first, first), std::max(extent.last, last + 1)};

    // Covers upright edges and those wholly beyond one side. On the left the full height lands in
    // cell 0; on the right it lands in the spare cells.
    if (start == end) return deposit(first, start, height);
    const float heightPerPixel = height / (right - left);
    cells[0] += heightPerPixel * (start - left);  // What lies left of the target covers the whole row.
    // For an edge from -1 to 3 at full height, cell 0 first gets 0.25, then columns 0 to 2 deposit
    // 0.25 around their middles. Pixel 0 ends at 0.375.
    for (int column = first; column <= last; ++column) {
        const float from = std::max(start, static_cast<float>(column));
        const float to = std::min(end, static_cast<float>(column + 1));
        deposit(column, 0.5f * (from + to), heightPerPixel * (to - from));
    }
}

void Rasterizer::fill(Pixel color, int opacity) {
    for (int y = 0; y < target_.height; ++y) fillRow(y, color, opacity);
}

void Rasterizer::fillRow(int y, Pixel color, int opacity) {
    // Taking the extent resets the row, so a second `fill` without new edges paints nothing.
    const Extent extent = std::exchange(extents_[static_cast<std::size_t>(y)], {});
    if (extent.last < extent.first) return;
    const std::span<float> cells = getCells(y).first(static_cast<std::size_t>(extent.last) + 1);
    const std::span<Pixel> pixels = target_.row(y);

    float coverage = 0.0f;
    for (auto x = static_cast<std::size_t>(extent.first); x < cells.size();) {
        coverage += std::exchange(cells[x], 0.0f);
        // Zero cells do not change the coverage, so a whole run is painted in one call.
        const std::size_t start = x++;
        while (x < cells.size() && cells[x] == 0.0f) ++x;
        // Spare cells have no pixel, but the loop goes on so that they are zeroed too.
        if (start >= pixels.size()) continue;
        // The sign depends on the outline's direction and is dropped; overlaps that add up beyond
        // 1 count as full. A share of 0.75 at opacity 255 gives 191.
        const float share = std::min(std::abs(coverage), 1.0f);
        fillPixels(pixels.subspan(start, std::min(x, pixels.size()) - start), color,
                   roundToInt(share * static_cast<float>(opacity)));
    }
}

std::span<float> Rasterizer::getCells(int y) {
    // The row length follows the current target's width, so the same cell belongs to another place
    // once `begin` changes it.
    const auto stride = static_cast<std::size_t>(target_.width + kSpareCells);
    return std::span(cells_).subspan(static_cast<std::size_t>(y) * stride, stride);
}

}  // namespace velk
