/*
 * Pairs an image with a memory device context, so that GDI draws into that image.
 */
#include "gui/graphics/Surface.h"

#include <windows.h>

#include <new>

namespace velk {

Surface::Surface(int width, int height) : image_(width, height), dc_(adoptGdiObject(CreateCompatibleDC(nullptr))) {
    if (!dc_) throw std::bad_alloc();
    SelectObject(dc_.get(), image_.getHandle());
}

}  // namespace velk
