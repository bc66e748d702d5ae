/*
 * Turns presses, drags, wheel turns and arrow keys into changes of one number. receive() hands
 * each window message to its handler, and a press, drag or key that the handler declines goes on
 * to Control. The handlers work in positions from 0 to 1, which setNormalizedValue() maps onto the
 * span from minimum_ to maximum_ and getNormalizedValue() maps back. A drag depends on its press:
 * onPress() records the anchor and the value there, onDrag() computes from both, and onRelease()
 * ends it.
 */
#include "controls/ControlValue.h"

#include "controls/base/SkinReader.h"
#include "core/Rounding.h"
#include "core/System.h"
#include "params/Parameter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {
namespace {

using System::VirtualKey;

constexpr int kDeadZone = 6;              ///< Pixels.
constexpr float kCrossAxisShare = 0.25f;  ///< What movement across the control's own direction counts.
constexpr float kFineDrag = 0.2f;
constexpr float kValuePerWheelDelta = 1.0f / 4800.0f;
constexpr float kKeyStep = 0.01f;
constexpr float kCoarseKeySteps = 10.0f;
/// The skin measures the detent from the middle of the range.
constexpr float kMiddle = 0.5f;

/// Once the pointer has left the dead zone, only its larger direction counts.
Point lockToAxis(Point offset) {
    const int horizontal = std::abs(offset.x);
    const int vertical = std::abs(offset.y);
    if (std::max(horizontal, vertical) <= kDeadZone) return offset;
    return horizontal <= vertical ? Point(0, offset.y) : Point(offset.x, 0);
}

}  // namespace

bool ControlValue::read(const Dictionary& entry) {
    const SkinReader skin(entry);
    // A detent of 0.25 in the skin is stored as 0.75. An entry without one leaves detent_ alone.
    if (skin.read("detent", detent_)) detent_ += kMiddle;
    if (const Parameter* parameter = getParameter(); parameter && parameter->getStep() > 1.0f)
        dragSpeed_ = parameter->getStep() / 2.0f;
    // Read after the speed derived from the parameter's step, so that a speed given in the skin
    // wins.
    skin.read("dragspeed", dragSpeed_);
    skin.read("stayon", stayOn_);
    skin.read("wrap", wrap_);
    skin.readSpan("min", minimum_, "max", maximum_);

    const std::string mode = entry.getString("mousedown");
    if (mode == "drag") pressMode_ = PressMode::Drag;
    if (mode.starts_with("inc")) pressMode_ = PressMode::Increment;
    return Control::read(entry);
}

bool ControlValue::write(Dictionary& dictionary) const {
    dictionary.setFloat("detent", detent_);
    dictionary.setFloat("dragspeed", dragSpeed_);
    dictionary.setBool("stayon", stayOn_);
    dictionary.setBool("wrap", wrap_);
    return Control::write(dictionary);
}

float ControlValue::getNormalizedValue() const {
    const Parameter* parameter = getParameter();
    const float value = parameter ? parameter->getNormalized() : getOwnValue();
    // With a span of 0.2 to 0.6, a parameter at 0.4 reads as 0.5, and one outside the span reads
    // as the nearer end.
    return std::clamp((value - minimum_) / (maximum_ - minimum_), 0.0f, 1.0f);
}

void ControlValue::setNormalizedValue(float value) {
    // std::clamp would let a NaN through to the parameter.
    if (!std::isfinite(value)) return;
    const float position = wrap_ ? wrapAround(value) : std::clamp(value, 0.0f, 1.0f);
    const float result = minimum_ + (maximum_ - minimum_) * position;
    if (Parameter* parameter = getParameter())
        parameter->setNormalized(result, Source::Editor);
    else
        ownValue_ = result;
    redraw();
}

/// One step beyond either end is the other end.
float ControlValue::wrapAround(float value) const {
    // The extra step keeps both ends as separate positions: with a step of 0.25, 1.25 becomes 0
    // and -0.25 becomes 1. With no step, 1.2 becomes 0.2.
    const float period = 1.0f + getStep();
    if (value < 0.0f) value += period * std::ceil(-value / period);
    if (value > 1.0f) value -= period * std::ceil((value - 1.0f) / period);
    return value;
}

float ControlValue::getStep() const {
    const Parameter* parameter = getParameter();
    return parameter ? parameter->getNormalizedStep() : 0.0f;
}

std::string ControlValue::getExtraParameterName(int index) const {
    const auto found = extraParameterNames_.find(index);
    return found == extraParameterNames_.end() ? std::string() : found->second;
}

bool ControlValue::receive(const Message& message) {
    const auto* event = message.as<WindowMessage>();
    if (!event) return Control::receive(message);

    switch (event->getCode()) {
    case WindowCode::LeftDown:
    case WindowCode::RightDown: return onPress(*event) || Control::receive(message);
    case WindowCode::LeftUp:
    case WindowCode::RightUp: onRelease(); return true;
    case WindowCode::PointerDragged: return onDrag(event->point) || Control::receive(message);
    case WindowCode::Scroll:
    case WindowCode::Wheel: onWheel(event->data.asInt()); return true;
    case WindowCode::KeyDown: return onKey(event->key) || Control::receive(message);
    default: return Control::receive(message);
    }
}

bool ControlValue::onPress(const WindowMessage& press) {
    if (!testButtonMask(press.buttons)) return false;

    // A reset does not set dragging_, so the press starts no drag.
    if (System::isKeyDown(VirtualKey::Control)) {
        if (!getParameter()) return false;
        resetParameter();
    } else {
        if (pressMode_ == PressMode::Increment) setNormalizedValue(getNormalizedValue() + getStep());
        System::setCursor(System::Cursor::Hand);
        dragAnchor_ = press.point;
        // Taken after the increment, so that a drag from this press starts at the new value.
        valueAtPress_ = getNormalizedValue();
        dragging_ = true;
    }
    redraw();
    return true;
}

void ControlValue::onRelease() {
    System::setCursor(System::Cursor::Arrow);
    dragAnchor_ = {};
    // A press that was never moved counts as a drag here too. Clearing the flag in the same step
    // keeps a second release from resetting again.
    if (std::exchange(dragging_, false) && hasFlags(ControlFlag::AutoReset)) resetParameter();
}

void ControlValue::resetParameter() {
    Parameter* parameter = getParameter();
    if (!parameter) return;
    parameter->receive(ParameterMessage(this, ParameterCode::Reset, parameter->getName(), parameter->getCloneIndex(),
                                        {}, 0.0f, Source::Editor));
}

// Each move is worked out from the press, not from the last move, so rounding does not add up. At
// a drag speed of 1, 46 pixels straight up on a vertical control leave 40 after the dead zone and
// add 0.1, or 0.02 with Shift.
bool ControlValue::onDrag(Point point) {
    if (!dragging_) return false;

    const Point offset = lockToAxis(point - dragAnchor_);
    const auto right = static_cast<float>(offset.x);
    const auto up = static_cast<float>(-offset.y);
    const float travel =
        hasFlags(ControlFlag::Horizontal) ? right + kCrossAxisShare * up : up + kCrossAxisShare * right;
    const float pixels = beyondDeadZone(travel, kDeadZone) * (System::isKeyDown(VirtualKey::Shift) ? kFineDrag : 1.0f);

    const float valuePerPixel = dragSpeed_ * kValuePerPixel;
    // The band must not be negative, but a negative drag speed, which reverses the drag, would
    // make it so; hence the absolute value.
    setNormalizedValue(catchAtDetent(valueAtPress_ + pixels * valuePerPixel, std::abs(valuePerPixel) * kDeadZone));
    return true;
}

// Subtracting the clamped part avoids a jump at the edge: with a zone of 6, 3 gives 0, 7 gives 1
// and -10 gives -4.
float ControlValue::beyondDeadZone(float movement, float zone) {
    return movement - std::clamp(movement, -zone, zone);
}

float ControlValue::catchAtDetent(float value, float band) const {
    const float fromPress = valueAtPress_ - detent_;
    const bool crosses = std::abs(fromPress) > band && sign(fromPress) != sign(value - detent_);
    return crosses ? detent_ + beyondDeadZone(value - detent_, band) : value;
}

void ControlValue::onWheel(int delta) {
    const float change = static_cast<float>(delta) * dragSpeed_ * kValuePerWheelDelta;
    // At least one step, so that a small turn still moves a stepped parameter: at speed 1 a delta
    // of 120 gives 0.025, which a step of 0.1 raises to 0.1.
    const float size = std::max(std::abs(change), getStep());
    setNormalizedValue(getNormalizedValue() + static_cast<float>(sign(change)) * size);
}

bool ControlValue::onKey(const KeyEvent& key) {
    const Parameter* parameter = getParameter();
    if (!parameter || !parameter->testFlags(ParameterFlag::Automatable)) return false;
    const auto pressed = static_cast<VirtualKey>(key.virtualKey);
    if (pressed != VirtualKey::Up && pressed != VirtualKey::Down) return false;

    // A parameter without steps moves by 0.01. Shift makes the keys ten times coarser, whereas it
    // makes a drag finer.
    float step = getStep() > 0.0f ? getStep() : kKeyStep;
    if (System::isKeyDown(VirtualKey::Shift)) step *= kCoarseKeySteps;
    setNormalizedValue(getNormalizedValue() + (pressed == VirtualKey::Up ? step : -step));
    return true;
}

}  // namespace velk
