#pragma once

#include "gui/graphics/GdiObject.h"
#include "gui/graphics/Pixels.h"

#include <memory>

namespace velk {

/// Pixels that both we and GDI can reach: a 32-bit device-independent bitmap.
class Image {
public:
    /// All pixels zero, and at least one. Throws std::bad_alloc when the system has no room for it.
    Image(int width, int height);

    /// A copy of any system bitmap, opaque unless that has an alpha channel. Null when it cannot be read.
    [[nodiscard]] static std::unique_ptr<Image> copyOf(HBITMAP bitmap);

    [[nodiscard]] HBITMAP getHandle() const { return handle_.get(); }
    [[nodiscard]] const PixelView& getPixels() const { return pixels_; }

private:
    GdiObject<HBITMAP> handle_;
    PixelView pixels_;
};

}  // namespace velk
