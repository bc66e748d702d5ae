// What the mouse does to the band of a ControlEQCurve.

#include "controls/displays/ControlEQCurve.h"

#include "core/System.h"
#include "core/bus/ControlMessage.h"
#include "params/ParameterValue.h"
#include "params/Settings.h"

#include <array>

namespace velk {
namespace {

using Role = ControlEQCurve::Role;

constexpr std::array kShapeRoles{Role::Frequency, Role::Gain, Role::Q};
constexpr float kHandleRadius = 5.0f;
// 200 pixels of drag cross the whole normalised range.
constexpr float kQPerPixel = 0.005f;
constexpr float kQPerWheelUnit = 0.00025f;

}  // namespace

// The role's number is the index of the extra parameter, so getParameterFor must cast it in the
// same way to find the name again.
void ControlEQCurve::setParameterNameFor(Role role, std::string_view name) {
    setExtraParameterName(static_cast<int>(role), name);
}

// Looks the parameter up by name on each call and keeps no pointer, so callers must be ready for
// null every time.
Parameter* ControlEQCurve::getParameterFor(Role role) const {
    const Settings* settings = getSettings();
    return settings ? settings->findParameter(getExtraParameterName(static_cast<int>(role)), getCloneIndex()) : nullptr;
}

std::vector<Parameter*> ControlEQCurve::getEditedParameters() const {
    std::vector<Parameter*> parameters = ControlValue::getEditedParameters();
    for (const Role role : kShapeRoles)
        if (Parameter* parameter = getParameterFor(role)) parameters.push_back(parameter);
    return parameters;
}

float ControlEQCurve::getNormalized(Role role) const {
    const Parameter* parameter = getParameterFor(role);
    return parameter ? parameter->getNormalized() : 0.0f;
}

void ControlEQCurve::setNormalized(Role role, float value) {
    if (Parameter* parameter = getParameterFor(role)) parameter->setNormalized(value, Source::Editor);
}

bool ControlEQCurve::contains(Point point) const {
    return getDistanceToHandle(point) < kHandleRadius;
}

// Returns false at once while the control or a parent is disabled. Otherwise the band is changed
// first, and the message then goes on to ControlValue; only entering and hit tests are answered
// here.
bool ControlEQCurve::onMouse(const WindowMessage& mouse) {
    if (!hasFlags(ControlFlag::Enabled, FlagScope::AllInChain)) return false;
    switch (mouse.getCode()) {
    case WindowCode::LeftDown:
    case WindowCode::RightDown: onPress(mouse.point); break;
    case WindowCode::PointerDragged: onDrag(mouse); break;
    case WindowCode::Wheel:
        // The wheel adds to the present Q, whereas a drag counts from the Q at the press.
        setNormalized(Role::Q, getNormalized(Role::Q) + static_cast<float>(mouse.data.asInt()) * kQPerWheelUnit);
        broadcast(ControlMessage(this, ControlCode::HelpShown, mouse.point));
        break;
    case WindowCode::PointerEntered:
    case WindowCode::HitTest: setHovered(getDistanceToHandle(mouse.point) <= kHandleRadius); return handleHovered_;
    case WindowCode::PointerLeft: setHovered(false); break;
    default: break;
    }
    return ControlValue::receive(mouse);
}

void ControlEQCurve::onPress(Point point) {
    // Fixes the origin that onDrag measures from, whichever button went down.
    press_ = {point, state_.magnitudes, getNormalized(Role::Q)};
    if (!System::isKeyDown(System::VirtualKey::Control)) return;
    for (const Role role : kShapeRoles)
        if (Parameter* parameter = getParameterFor(role)) parameter->reset(Source::Editor);
}

void ControlEQCurve::onDrag(const WindowMessage& drag) {
    if (System::isKeyDown(System::VirtualKey::Alt) || Flags(drag.buttons).has(MouseButton::Right)) {
        // Counts from the press and not from the last move, so steps do not add up errors. Moving
        // 40 pixels down adds 0.2 to the normalised Q.
        setNormalized(Role::Q, press_.q + static_cast<float>(drag.point.y - press_.point.y) * kQPerPixel);
    } else {
        // Frequency is set as a display value, so the parameter does its own mapping. A missing
        // parameter or one of another type makes the cast null, and only the gain then follows.
        if (auto* frequency = dynamic_cast<ParameterValue<float>*>(getParameterFor(Role::Frequency)))
            frequency->setDisplayValue(getFrequencyAt(drag.point), Source::Editor);
        // Maps -1..1 to the normalised 0..1: a gain of -0.5 becomes 0.25, and no gain 0.5. Taking
        // the present magnitudes instead would shift the gain under a resting mouse whenever the
        // display rescales.
        setNormalized(Role::Gain, (getGainAt(drag.point, press_.magnitudes) + 1.0f) / 2.0f);
    }
    broadcast(ControlMessage(this, ControlCode::HelpShown, drag.point));
}

void ControlEQCurve::setHovered(bool hovered) {
    // The exchange yields the former state, so repeated hit tests over the same spot cause no
    // redraw.
    if (std::exchange(handleHovered_, hovered) != hovered) redraw();
}

}  // namespace velk
