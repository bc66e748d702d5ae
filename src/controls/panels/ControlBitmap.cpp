#include "controls/panels/ControlBitmap.h"

#include "controls/base/SkinReader.h"
#include "core/bus/ParameterMessage.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "storage/Resources.h"

#include <algorithm>

namespace velk {

std::unique_ptr<Control> ControlBitmap::clone() const {
    return std::make_unique<ControlBitmap>(*this);
}

bool ControlBitmap::read(const Dictionary& entry) {
    // Before the base follows any parameter, from when on other threads may look through the list.
    if (const auto list = entry.getArray("bitmaps")) readOverlays(*list);
    Control::read(entry);

    // An id may be no more than a name, so one that the skin has no bitmap for leaves the background alone.
    SharedPtr<Bitmap> bitmap = getResources()->getBitmap(getId());
    if (!bitmap) SkinReader(entry).readBitmap("handle", bitmap);
    if (bitmap) setBackgroundBitmap(bitmap);
    if (getBackgroundBitmap() && getBounds().isEmpty()) setSize(getBackgroundBitmap()->getBounds());

    for (const Overlay& overlay : overlays_) follow(overlay.parameterName);
    return true;
}

void ControlBitmap::readOverlays(const Dictionary& list) {
    for (const auto& item : list.getChildren("string")) {
        const std::string bitmapName = item->getAttribute("value");
        if (bitmapName.empty()) continue;
        // In front, so that a later entry for the same parameter is the one found.
        overlays_.insert(overlays_.begin(), {item->getAttribute("display"), getResources()->getBitmap(bitmapName)});
    }
}

bool ControlBitmap::receive(const Message& message) {
    if (message.is(WindowCode::LeftDown, WindowCode::LeftUp)) return false;
    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    return (change && onSwitch(*change)) || Control::receive(message);
}

bool ControlBitmap::onSwitch(const ParameterMessage& message) {
    const auto overlay = std::ranges::find(overlays_, message.name, &Overlay::parameterName);
    if (overlay == overlays_.end()) return false;

    const Bitmap* bitmap = overlay->bitmap.get();
    const bool on = message.data.asBool();
    if (on || shownOverlay_ == bitmap) {
        shownOverlay_ = on ? bitmap : nullptr;
        redraw();
    }
    return true;
}

void ControlBitmap::drawBackground(Canvas& canvas, const Rect& /*dirty*/) {
    if (const Bitmap* overlay = shownOverlay_) canvas.drawBitmap(*overlay, overlay->getBounds(), overlay->getBounds());
}

}  // namespace velk
