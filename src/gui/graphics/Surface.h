#pragma once

#include "gui/graphics/GdiObject.h"
#include "gui/graphics/Image.h"

namespace velk {

/// An image to draw on, with a device context for what GDI draws.
class Surface {
public:
    Surface(int width, int height);

    [[nodiscard]] const PixelView& getPixels() const { return image_.getPixels(); }
    [[nodiscard]] HDC getDC() const { return dc_.get(); }

private:
    Image image_;
    GdiObject<HDC> dc_;  ///< After the image, which cannot be deleted while a device context holds it.
};

}  // namespace velk
