/*
 * Creates 32-bit bitmaps whose memory is reachable both through a GDI handle and through a pixel
 * view. The constructor allocates the bitmap, and `copyOf` has GDI convert another bitmap into
 * such an image. The view points into memory that the handle owns, so it must not be used after
 * the image is gone.
 */
#include "gui/graphics/Image.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace velk {
namespace {

constexpr Pixel kAlphaBits = 0xFF000000;

BITMAPINFO describeTopDownImage(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height tells GDI that the first row in memory is the top one, as `PixelView`
    // expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8 * sizeof(Pixel);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

Image::Image(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const BITMAPINFO info = describeTopDownImage(width, height);
    void* bits = nullptr;
    handle_ = adoptGdiObject(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!handle_) throw std::bad_alloc();
    // The stride equals the width because 32-bit rows need no padding.
    pixels_ = {static_cast<Pixel*>(bits), width, height, width};
}

std::unique_ptr<Image> Image::copyOf(HBITMAP bitmap) {
    BITMAP description{};
    if (!GetObjectW(bitmap, sizeof description, &description)) return nullptr;

    auto image = std::make_unique<Image>(description.bmWidth, description.bmHeight);
    const PixelView& view = image->pixels_;
    BITMAPINFO info = describeTopDownImage(view.width, view.height);
    const auto dc = adoptGdiObject(CreateCompatibleDC(nullptr));
    if (!GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(view.height), view.data, &info, DIB_RGB_COLORS))
        return nullptr;

    const std::span pixels(view.data, static_cast<std::size_t>(view.getBounds().getArea()));
    // A source without alpha arrives with zero in the highest bytes and would be invisible when
    // blended. One nonzero alpha is enough to leave the pixels as they are.
    if (std::ranges::none_of(pixels, [](Pixel pixel) { return (pixel & kAlphaBits) != 0; }))
        for (Pixel& pixel : pixels) pixel |= kAlphaBits;
    return image;
}

}  // namespace velk
