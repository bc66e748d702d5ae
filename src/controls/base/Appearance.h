#pragma once

#include "core/SharedPtr.h"
#include "gui/Color.h"
#include "gui/Font.h"

namespace velk {

class Bitmap;
class Dictionary;

/// The colours, bitmaps and font that every control has.
struct Appearance {
    void read(const Dictionary& entry);

    Color background = Color::none;  ///< Shows only without a background bitmap.
    Color foreground = Color::white;
    Color highlight = Color::none;  ///< Laid over the control at half opacity, when it has no overlay bitmap.
    Color indicator = Color::none;  ///< The dot in the top-left corner.
    SharedPtr<Bitmap> backgroundBitmap;
    SharedPtr<Bitmap> overlayBitmap;
    float overlayAlpha = 1.0f;
    float alpha = 1.0f;

    Font font;
    Color textColor = Color::white;
    SharedPtr<Bitmap> alphabet;  ///< A bitmap font, which replaces the other two.
};

}  // namespace velk
