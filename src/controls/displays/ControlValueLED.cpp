/*
 * Switches a two-frame lamp by comparing incoming parameter values with the one from the skin. The
 * result is kept in lit_, which receive writes and draw reads to choose the frame.
 */
#include "controls/displays/ControlValueLED.h"

#include "controls/base/SkinReader.h"
#include "core/bus/ParameterMessage.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"

#include <cmath>

namespace velk {
namespace {

constexpr float kTolerance = 0.001f;
constexpr int kDarkFrame = 0;
constexpr int kLitFrame = 1;

}  // namespace

std::unique_ptr<Control> ControlValueLED::clone() const {
    return std::make_unique<ControlValueLED>(*this);
}

bool ControlValueLED::read(const Dictionary& entry) {
    const SkinReader skin(entry);
    skin.read("valueon", onValue_);  // First, for the parameter greets the lamp as soon as it is bound.
    ControlValue::read(entry);
    skin.readBitmap("handle", handle_);
    takeSizeOf(handle_.get());
    return true;
}

bool ControlValueLED::receive(const Message& message) {
    if (message.is(ParameterCode::ValueChanged, ParameterCode::Reset)) {
        // The tolerance absorbs rounding in the normalised value: with 0.5 chosen, 0.5004 lights
        // the lamp and 0.502 does not.
        const bool lit = std::abs(message.as<ParameterMessage>()->value - onValue_) < kTolerance;
        // The exchange stores the new state and returns the old one in one step, so a value that
        // leaves the lamp as it is causes no redraw here. The message still goes on to the base
        // class.
        if (lit_.exchange(lit) != lit) redraw();
    }
    return ControlValue::receive(message);
}

void ControlValueLED::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (handle_) canvas.drawBitmap(*handle_, handle_->getFrame(lit_ ? kLitFrame : kDarkFrame), getLocalRect());
}

}  // namespace velk
