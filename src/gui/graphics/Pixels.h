#pragma once

#include "core/Rect.h"
#include "gui/Color.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velk {

/// Eight bits a channel: alpha in the highest byte, then red, green and blue.
using Pixel = std::uint32_t;

/// Opacities are 0..255 wherever pixels are mixed.
inline constexpr int kOpaque = 255;

[[nodiscard]] Pixel toPixel(const Color& color);
[[nodiscard]] Color toColor(Pixel pixel);

/// A view of a rectangle of pixels that someone else owns, rows from the top.
struct PixelView {
    Pixel* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  ///< Pixels from one row to the next.

    [[nodiscard]] Rect getBounds() const { return {0, 0, width, height}; }
    [[nodiscard]] std::span<Pixel> row(int y) const {
        return {data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width)};
    }
    /// The part that lies inside `area`.
    [[nodiscard]] PixelView crop(const Rect& area) const;
};

/// How the pixels of a source replace those of a destination.
enum class Blend {
    Uniform,        ///< The source's alpha is ignored.
    Premultiplied,  ///< Source over destination, by the source's premultiplied alpha.
};

void fillPixels(std::span<Pixel> row, Pixel color, int opacity);
void fillPixels(const PixelView& view, Pixel color, int opacity);

/// Both views have the same size.
void blendPixels(const PixelView& source, const PixelView& destination, Blend blend, int opacity);

/// Stretches `source`, which is not empty, over `destination`; each pixel is the average of those it covers.
void stretchPixels(const PixelView& source, const PixelView& destination);

}  // namespace velk
