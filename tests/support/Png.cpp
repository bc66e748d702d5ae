/*
 * Encodes pixels as PNG in memory with libpng; the painter variant collects its pixels row by row
 * from the top and hands them to the general one.
 */
#include "support/Png.h"

#include <png.h>

#include <stdexcept>
#include <vector>

namespace velk::test {

std::string makePng(Point size, const Painter& paint) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) pixels.push_back(paint({x, y}));
    // A little-endian 0xAARRGGBB lies in memory as blue, green, red, alpha.
    return makePng(size, PNG_FORMAT_BGRA, pixels.data());
}

std::string makePng(Point size, unsigned format, const void* samples, const void* palette, unsigned paletteSize) {
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(size.x),
                    .height = static_cast<png_uint_32>(size.y),
                    .format = format,
                    .colormap_entries = paletteSize};
    // An upper bound for the buffer; the write below sets the real length.
    png_alloc_size_t length = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(length, '\0');
    // The second zero means rows without padding.
    if (!png_image_write_to_memory(&image, bytes.data(), &length, 0, samples, 0, palette))
        throw std::runtime_error(image.message);
    bytes.resize(length);
    return bytes;
}

}  // namespace velk::test
