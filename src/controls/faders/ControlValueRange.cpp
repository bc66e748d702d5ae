/*
 * Draws a companion to a slider, in one of three forms that draw chooses between: a plain bar, the
 * whole handle picture, or a strip cut from that picture. The strip takes its place from the thumb
 * of the parent slider and its length from this control's own parameter. Without a parameter
 * nothing is drawn.
 */
#include "controls/faders/ControlValueRange.h"

#include "controls/base/SkinReader.h"
#include "controls/faders/ControlValueSlider.h"
#include "controls/faders/PlainBar.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "params/ParameterValue.h"

#include <algorithm>
#include <cmath>

namespace velk {

std::unique_ptr<Control> ControlValueRange::clone() const {
    return std::make_unique<ControlValueRange>(*this);
}

bool ControlValueRange::read(const Dictionary& entry) {
    ControlValue::read(entry);
    const SkinReader skin(entry);
    skin.readBitmap("handle", handle_);
    takeSizeOf(handle_.get());
    skin.read("horizontal", horizontal_);
    skin.readWord("direction", direction_,
                  {{"min2max", Direction::Up}, {"max2min", Direction::Down}, {"centered", Direction::BySign}});
    return true;
}

void ControlValueRange::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (!getParameter()) return;
    if (!handle_) {
        canvas.setFont(getFont());
        drawPlainBar(canvas, *this, Color::red, {});
    } else if (horizontal_) {
        canvas.drawBitmap(*handle_, handle_->getBounds(), getLocalRect());
    } else if (const auto* amount = dynamic_cast<const ParameterValue<float>*>(getParameter())) {
        drawStrip(canvas, amount->getValue());
    }
}

void ControlValueRange::drawStrip(Canvas& canvas, float amount) const {
    const auto* slider = dynamic_cast<const ControlValueSlider*>(getParent());
    const Rect thumb = slider ? slider->getHandleRect() : Rect();
    const Rect picture = handle_->getBounds();
    // With BySign a negative amount hangs the strip below the thumb, and zero or more puts it
    // above.
    const bool down = direction_ == Direction::Down || (direction_ == Direction::BySign && amount < 0.0f);

    const int room = down ? picture.getHeight() - thumb.bottom : thumb.top;
    // The length is the smaller of wanted and room. With a picture 100 high and a thumb of 20
    // whose top is at 30, an amount of 0.25 wants 81 * 0.25 = 20.25 and gives 20 rows, from 10 to
    // 30. An amount of 0.5 wants 40.5 but is held to the 30 rows there are.
    const float wanted = static_cast<float>(picture.getHeight() + 1 - thumb.getHeight()) * std::abs(amount);
    if (room <= 0 || wanted <= 0.0f) return;
    const auto length = static_cast<int>(std::lrint(std::min(wanted, static_cast<float>(room))));

    const Rect area = getLocalRect();
    const int top = down ? thumb.bottom : thumb.top - length;
    // A strip that grows upwards is measured from the bottom, in the picture and in the control alike.
    const int shift = down ? 0 : area.getHeight() - picture.getHeight();
    canvas.drawBitmap(*handle_, {0, top, picture.getWidth(), length}, {0, top + shift, area.getWidth(), length});
}

}  // namespace velk
