/*
 * Lets a parameter be turned by dragging in a line or in a circle, and shows it as a frame of a
 * filmstrip or as a drawn arc with a pointer. The mode is kept by the editor, and the context menu
 * changes it there. Drag messages are first offered to onCircularDrag; what that declines, linear
 * drags among them, goes to the base class. Both circular modes turn angles into shares of the
 * span between minAngle_ and maxAngle_.
 */
#include "controls/faders/ControlValueKnob.h"

#include "controls/base/SkinReader.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "gui/PopupMenu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace velk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rect kDefaultSize(0, 0, 30, 30);

/// Of a relative circular drag, as a share of the range; the detent holds the value for as long.
constexpr float kCircularDeadZone = 0.06f;

// The drawn knob. Its angles are the screen's: clockwise from the right.
constexpr int kArcMargin = 4;
constexpr float kArcStart = -1.25f * kPi;
// From the lower left over the top to the lower right, leaving a quarter open at the bottom.
constexpr float kArcSweep = 1.5f * kPi;

// Ties a menu command to a mode and its label. The same table builds the menu and decodes the
// chosen command, so the commands must be unique; 0 is taken by the submenu itself.
struct ModeEntry {
    int command;
    KnobMode mode;
    const char* label;
};

constexpr int kModeSubmenu = 0;
constexpr std::array kModeEntries{
    ModeEntry{1, KnobMode::Linear, "Linear"},
    ModeEntry{2, KnobMode::Circular, "Circular"},
    ModeEntry{3, KnobMode::CircularRelative, "Circular Relative"},
};

Point pointOnRim(const Rect& ellipse, float angle) {
    // With a rim 20 wide and high, angle 0 lies at (20, 10) from its top left and a quarter turn
    // at (10, 20), since rows count downwards.
    const Point radius(ellipse.getWidth() / 2, ellipse.getHeight() / 2);
    return ellipse.getTopLeft() + radius +
           Point(static_cast<int>(static_cast<float>(radius.x) * std::cos(angle)),
                 static_cast<int>(static_cast<float>(radius.y) * std::sin(angle)));
}

}  // namespace

std::unique_ptr<Control> ControlValueKnob::clone() const {
    return std::make_unique<ControlValueKnob>(*this);
}

bool ControlValueKnob::read(const Dictionary& entry) {
    setSize(kDefaultSize);
    ControlValue::read(entry);

    const SkinReader skin(entry);
    // The union can enlarge the control but not shrink it: 30 by 30 with a frame of 40 by 20
    // becomes 40 by 30.
    if (skin.readBitmap("handle", handle_)) setSize(getLocalRect().getUnion(handle_->getFrame(0).getExtent()));
    minAngle_ = -kDefaultEndAngle;
    maxAngle_ = kDefaultEndAngle;
    skin.readSpan("minangle", minAngle_, "maxangle", maxAngle_);
    return true;
}

bool ControlValueKnob::contains(Point point) const {
    if (!handle_) return ControlValue::contains(point);
    // Transparent places in the bitmap do not belong to the knob, even inside its rectangle.
    return getLocalRect().contains(point) && handle_->isOpaqueAt(point);
}

void ControlValueKnob::buildContextMenu(PopupMenu& menu, Point point) {
    ControlValue::buildContextMenu(menu, point);
    if (!getEditor()) return;

    menu.addSeparator();
    PopupMenu* modes = menu.addSubmenu({this, kModeSubmenu, "Knob Mode"});
    if (!modes) return;
    for (const auto& [command, mode, label] : kModeEntries)
        modes->addItem({this, command, label, checkedIf(mode == getEditor()->getKnobMode())});
}

bool ControlValueKnob::receive(const Message& message) {
    if (message.is(ControlCode::MenuCommand) && onMenuCommand(message.data.asInt())) return true;
    // A new press starts a new turn; without this the angle of the last drag would be added to it.
    // The message still goes on to the base class.
    if (message.is(WindowCode::LeftDown)) turned_ = 0.0f;
    const auto* drag = message.as<WindowMessage>(WindowCode::PointerDragged);
    return (drag && onCircularDrag(drag->point)) || ControlValue::receive(message);
}

bool ControlValueKnob::onMenuCommand(int command) {
    const auto* entry = std::ranges::find(kModeEntries, command, &ModeEntry::command);
    // A command that is not in the table returns false, so that receive can pass it on.
    if (entry == kModeEntries.end() || !getEditor()) return false;
    getEditor()->setKnobMode(entry->mode);
    return true;
}

bool ControlValueKnob::onCircularDrag(Point point) {
    const KnobMode mode = getEditor() ? getEditor()->getKnobMode() : KnobMode::Linear;
    if (!isDragging() || mode == KnobMode::Linear) return false;
    if (point == getLocalRect().getCenter()) return true;  // The centre has no angle.

    if (mode == KnobMode::Circular)
        setNormalizedValue(0.5f + toShareOfSpan(getAngleAt(point)));
    else
        turnFromPress(point);
    return true;
}

void ControlValueKnob::turnFromPress(Point point) {
    // The pointer is taken to have gone the shorter way round since the last message.
    const float angle = getAngleAt(point) - getAngleAt(getDragAnchor());
    // The remainder folds the step into half a turn either way. After 170 degrees a reading of
    // -175 is a step of 15, not -345, and the total becomes 185.
    turned_ += std::remainder(angle - turned_, 2.0f * kPi);

    // The dead zone applies to the whole turn since the press, not to each message, or a slow drag
    // made of tiny steps would never leave it. On a span of 270 degrees, 0.06 is about 16 degrees.
    const float change = beyondDeadZone(toShareOfSpan(turned_), kCircularDeadZone);
    setNormalizedValue(catchAtDetent(getValueAtPress() + change, kCircularDeadZone));
}

/// Radians clockwise from straight up.
float ControlValueKnob::getAngleAt(Point point) const {
    return point.angleTo(getLocalRect().getCenter());
}

float ControlValueKnob::toShareOfSpan(float radians) const {
    // The limits are in degrees, hence the conversion, and they must differ.
    return radians * (180.0f / kPi) / (static_cast<float>(maxAngle_) - static_cast<float>(minAngle_));
}

void ControlValueKnob::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (!getParameter()) return;
    if (handle_)
        drawFilmstrip(canvas);
    else
        drawArc(canvas);
}

void ControlValueKnob::drawFilmstrip(Canvas& canvas) const {
    const Rect frame = handle_->getFrameAt(getNormalizedValue());
    // The frame's place in the filmstrip matters just for the source; the target uses its size
    // alone, moved to the handle's origin.
    canvas.drawBitmap(*handle_, frame, frame.getExtent() + getHandleOrigin());
}

void ControlValueKnob::drawArc(Canvas& canvas) const {
    Rect rim = getLocalRect();
    rim.deflate(kArcMargin);
    canvas.setPenColor(Color::black);
    canvas.arc(rim, pointOnRim(rim, kArcStart + kArcSweep), pointOnRim(rim, kArcStart));

    const Point centre = rim.getCenter();
    // At 0.5 the angle is -225 + 135 = -90 degrees, straight up. The pointer then covers the outer
    // half of the radius.
    const Point tip = pointOnRim(rim, kArcStart + getNormalizedValue() * kArcSweep);
    canvas.moveTo(centre + (tip - centre) / 2.0f);
    canvas.lineTo(tip);
}

}  // namespace velk
