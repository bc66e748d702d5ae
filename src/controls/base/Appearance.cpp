/*
 * Fills a control's look from its skin entry; the background is tried as a bitmap only when it
 * does not read as a colour.
 */
#include "controls/base/Appearance.h"

#include "controls/base/SkinReader.h"

namespace velk {

void Appearance::read(const Dictionary& entry) {
    const SkinReader skin(entry);
    skin.readColor("foreground", foreground);
    if (!skin.readColor("background", background)) skin.readBitmap("background", backgroundBitmap);
    skin.readBitmap("overlay", overlayBitmap);

    float textScale = 1.0f;
    skin.readPositive("textsize", textScale);
    // The skin gives a factor, not a size: 1.5 means one and a half times the default font's size.
    font.setSize(textScale * Font().getSize());
    skin.readColor("textcolor", textColor);
    skin.readBitmap("alphabet", alphabet);
}

}  // namespace velk
