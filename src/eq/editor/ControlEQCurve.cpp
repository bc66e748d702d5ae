/*
 * Looks at mouse messages before the framework's curve control does and, except for a Shift-click,
 * passes them on. A press stores the slope, and each drag message sets it anew from that stored
 * value and the distance to the press point. The constructor ties the base class's roles to this
 * equalizer's parameters; the slope has no role and is found through the band's type.
 */
#include "eq/editor/ControlEQCurve.h"

#include "core/System.h"
#include "eq/Keys.h"
#include "params/ParameterValue.h"
#include "params/Settings.h"

#include <algorithm>

namespace ZVK {

using namespace velk;

namespace {

constexpr float kSlopeDeadZone = 50.0f;  // pixels, so that a sideways drag leaves the slope alone
constexpr float kSlopePerPixel = 0.01f;

}  // namespace

ControlEQCurve::ControlEQCurve(velk::Editor* editor, const Rect& bounds) : velk::ControlEQCurve(editor, bounds) {
    setParameterNameFor(Role::Frequency, Key::Frequency);
    setParameterNameFor(Role::Gain, Key::Gain);
    setParameterNameFor(Role::Q, Key::Q);
    setParameterNameFor(Role::Switch, Key::BandActive);
}

std::unique_ptr<Control> ControlEQCurve::clone() const {
    return std::make_unique<ControlEQCurve>(*this);
}

void ControlEQCurve::initialize() {
    velk::ControlEQCurve::initialize();
    if (getBounds().isEmpty() && getParent()) setSize(getParent()->getLocalRect());
}

// Looked up on each use and not kept, because the band's type decides which parameter it is.
Parameter* ControlEQCurve::getSlopeParameter() const {
    if (!getBand()) return nullptr;
    switch (getBand()->getType()) {
    case BandType::LowCut: return getSettings()->findParameter(Key::LPSlope);
    case BandType::HighCut: return getSettings()->findParameter(Key::HPSlope);
    default: return nullptr;
    }
}

std::vector<Parameter*> ControlEQCurve::getEditedParameters() const {
    std::vector<Parameter*> parameters = velk::ControlEQCurve::getEditedParameters();
    if (Parameter* slope = getSlopeParameter()) parameters.push_back(slope);
    return parameters;
}

bool ControlEQCurve::receive(const Message& message) {
    const auto* mouse = message.as<WindowMessage>();
    if (mouse && hasFlags(ControlFlag::Enabled, FlagScope::AllInChain)) {
        if (mouse->is(WindowCode::LeftDown) && System::isKeyDown(System::VirtualKey::Shift)) {
            toggleBand();
            return false;  // No drag follows, which would switch the band on again.
        }
        // Stored for right presses too, as the drag below does not ask which button is held.
        if (const Parameter* slope = getSlopeParameter();
            slope && mouse->is(WindowCode::LeftDown, WindowCode::RightDown))
            slopeAtPress_ = slope->getNormalized();
        if (mouse->is(WindowCode::PointerDragged)) dragSlope(mouse->point);
    }
    return velk::ControlEQCurve::receive(message);
}

void ControlEQCurve::toggleBand() {
    // A role without a parameter, or with one that is not a bool, gives null here, and the click
    // changes nothing.
    if (auto* active = dynamic_cast<ParameterValue<bool>*>(getParameterFor(Role::Switch)))
        active->setValue(!active->getValue(), Source::Editor);
}

void ControlEQCurve::dragSlope(Point point) {
    const float travel = beyondDeadZone(static_cast<float>(point.y - getPressPoint().y), kSlopeDeadZone);
    // Starts from the slope at the press, not the current one, so that successive messages do not
    // add up and moving back restores it. From 0.5, a travel of 20 gives 0.7, and 50 or more stops
    // at 1.
    if (Parameter* slope = getSlopeParameter())
        slope->setNormalized(std::clamp(slopeAtPress_ + travel * kSlopePerPixel, 0.0f, 1.0f), Source::Editor);
}

}  // namespace ZVK
