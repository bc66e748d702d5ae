#pragma once

#include "core/Point.h"
#include "gui/graphics/Pixels.h"

#include <functional>
#include <string>

namespace velk::test {

/// A pixel for each position, as 0xAARRGGBB and not premultiplied.
using Painter = std::function<Pixel(Point)>;

/// The bytes of an 8-bit RGBA PNG file.
[[nodiscard]] std::string makePng(Point size, const Painter& paint);

/// The same in any format of libpng's simplified interface, from samples and a palette that are already in it.
[[nodiscard]] std::string makePng(Point size, unsigned format, const void* samples, const void* palette = nullptr,
                                  unsigned paletteSize = 0);

}  // namespace velk::test
