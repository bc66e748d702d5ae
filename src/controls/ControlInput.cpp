// How a control is found under the pointer, and what it does with its messages.

#include "controls/Control.h"

#include "controls/base/MidiLearnMenu.h"
#include "controls/faders/ControlScrollbar.h"
#include "core/System.h"
#include "core/Text.h"
#include "core/bus/ControlMessage.h"
#include "core/bus/TimerMessage.h"
#include "gui/Bitmap.h"
#include "gui/Editor.h"
#include "gui/PopupEditBox.h"
#include "params/ParameterChoice.h"

#include <algorithm>
#include <utility>

namespace velk {
namespace {

using enum ControlFlag;

constexpr Rect kEditBoxSize(0, 0, 160, 22);

/// A choice would take the text as a new name for its current entry; the user means the entry of that name.
void applyTypedText(Parameter& parameter, std::string_view text) {
    auto* choice = dynamic_cast<ParameterChoice*>(&parameter);
    if (!choice) {
        parameter.setText(text, Source::Editor);
        return;
    }
    for (unsigned index = 0; std::cmp_less(index, choice->getStepCount()); ++index) {
        if (equalsIgnoringCase(choice->getLabelAt(index), trim(text))) return choice->setIndex(index, Source::Editor);
    }
}

}  // namespace

// Hit tests

bool Control::contains(Point point) const {
    if (!getLocalRect().contains(point)) return false;
    return !look_.backgroundBitmap || hasFlags(Opaque) || look_.backgroundBitmap->isOpaqueAt(point);
}

Control* Control::findTargetAt(Point point) {
    if (!isVisible() || !hasFlags(Enabled) || hasFlags(ClickThrough) || !contains(point)) return nullptr;
    if (Control* target = askChildren(point, &Control::findTargetAt)) return target;
    return flags_.load().has({Draggable, Focusable}) ? findScrollbarOrSelf(point) : nullptr;
}

Control* Control::findControlAt(Point point) {
    if (!isVisible() || !contains(point)) return nullptr;
    Control* found = askChildren(point, &Control::findControlAt);
    return found ? found : findScrollbarOrSelf(point);
}

Control* Control::askChildren(Point point, Control* (Control::*find)(Point)) {
    const bool shrunk = isCollapsed() && hasThumbnail() && !bounds_.isEmpty();
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        Point corner = (*child)->getBounds().getTopLeft();
        if (shrunk) {
            corner.scale(static_cast<float>(thumbnail_.getWidth()) / static_cast<float>(bounds_.getWidth()),
                         static_cast<float>(thumbnail_.getHeight()) / static_cast<float>(bounds_.getHeight()));
        }
        if (Control* found = (child->get()->*find)(point - corner)) return found;
    }
    return nullptr;
}

Control* Control::findScrollbarOrSelf(Point point) {
    for (ControlScrollbar* scrollbar : scrollbars_) {
        if (scrollbar && scrollbar->getBounds().contains(point)) return scrollbar;
    }
    return this;
}

Rect Control::getFocusRect(Point windowPoint) const {
    if (!isVisible()) return {};
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        const Rect rect = (*child)->isEditable() ? (*child)->getFocusRect(windowPoint) : Rect();
        if (rect.isSet() && rect.contains(windowPoint)) return rect;
    }

    Rect rect = getAbsoluteRect();
    if (const auto* bar = getScrollbar(Orientation::Horizontal)) rect.bottom = bar->getAbsoluteRect().top - 1;
    if (const auto* bar = getScrollbar(Orientation::Vertical)) rect.right = bar->getAbsoluteRect().left - 1;
    return hasFlags({Editable, Focusable}) && rect.contains(windowPoint) ? rect : Rect();
}

// Messages

bool Control::receive(const Message& message) {
    if (const auto* change = message.as<ParameterMessage>()) return onParameter(*change);
    if (const auto* event = message.as<WindowMessage>()) return onWindowMessage(*event);
    if (message.kind == MessageKind::Control) {
        onControlMessage(message);
        return true;
    }
    if (isTick(message, HoverFade::kTimer)) {
        onFadeTick(message.as<TimerMessage>()->elapsed);
        return true;
    }
    return false;
}

bool Control::onParameter(const ParameterMessage& message) {
    if (!message.is(ParameterCode::ValueChanged, ParameterCode::Reset)) return false;

    if (visibility_.hear(message)) {
        requestUpdate();
    } else if (!altReverseName_.empty() && message.name == altReverseName_) {
        altReversed_ = message.data.asBool();
        return true;
    } else if (!isFromOwnParameter(message)) {
        return false;
    }
    redraw();
    return true;
}

void Control::onControlMessage(const Message& message) {
    if (message.is(ControlCode::Expand, ControlCode::Collapse)) {
        setExpanded(message.is(ControlCode::Expand));
    } else if (message.is(ControlCode::MenuCommand)) {
        if (const auto midi = MidiLearnMenu::of(*this)) midi->perform(message.data.asInt());
    }
}

void Control::setExpanded(bool expanded) {
    if (hasThumbnailInChain())
        setFlags(Collapsed, !expanded);
    else
        setVisible(expanded);
}

bool Control::onWindowMessage(const WindowMessage& message) {
    switch (message.getCode()) {
    case WindowCode::LeftDown:
    case WindowCode::RightDown: return onPress(message);
    case WindowCode::LeftDoubleClick: enterText(message.point); return false;
    case WindowCode::PointerDragged: return onDrag(message);
    case WindowCode::PointerEntered: setHovered(true); return takesPointer() && contains(message.point);
    case WindowCode::PointerLeft: setHovered(false); return true;
    case WindowCode::HitTest: return takesPointer() && findTargetAt(message.point) == this;
    case WindowCode::Redraw: redraw(); return false;
    case WindowCode::DragOver: return onDragOver(message);
    case WindowCode::DragLeft: return clearFlags(DropHighlight);
    default: return false;
    }
}

bool Control::takesPointer() const {
    return isVisible() && flags_.load().has({Editable, Draggable});
}

/// The three modifiers together let a skin's author push any control around.
bool Control::isMovable() const {
    using System::VirtualKey;
    return hasFlags(Draggable) ||
           std::ranges::all_of(std::array{VirtualKey::Alt, VirtualKey::Control, VirtualKey::Shift}, System::isKeyDown);
}

bool Control::onPress(const WindowMessage& press) {
    if (!testButtonMask(press.buttons)) return false;
    if (!hasThumbnailInChain()) return isMovable();
    receive(ControlMessage(this, hasFlags(Collapsed) ? ControlCode::Collapse : ControlCode::Expand));
    return true;
}

bool Control::onDrag(const WindowMessage& drag) {
    const auto* movement = drag.data.asPointer<const Point>();
    if (!movement || !isMovable()) return false;
    Rect bounds = bounds_ + *movement;
    if (parent_) bounds.constrainTo(parent_->getLocalRect());
    setBounds(bounds);
    return true;
}

bool Control::onDragOver(const WindowMessage& message) {
    for (const auto& child : children_) child->receive(WindowMessage(this, WindowCode::DragLeft, editor_));

    const auto takes = [&message](const std::unique_ptr<Control>& child) {
        WindowMessage local = message;
        local.point -= child->getBounds().getTopLeft();
        return child->receive(local);
    };
    const bool inside = isVisible() && contains(message.point);
    const bool childTakes = inside && std::ranges::any_of(children_, takes);
    const auto kinds = static_cast<std::uint64_t>(message.data.asInt());
    const bool accepts = inside && !childTakes && hasFlags(AcceptsDrops) && acceptsDropType(kinds);
    setFlags(DropHighlight, accepts);
    return childTakes || accepts;
}

void Control::setHovered(bool hovered) {
    hovered_ = hovered;
    if (!hovered && editor_ && !editor_->isDragging()) System::setCursor(System::Cursor::Arrow);
    if (!fadeEnabled_) return;
    hoverFade_.turn(hovered);
    getTimer(HoverFade::kTimer).restart();
}

void Control::setFadeEnabled(bool enabled) {
    fadeEnabled_ = enabled;
    addTimer(HoverFade::kTimer, HoverFade::kPeriodMs).stop();
}

void Control::onFadeTick(double elapsed) {
    if (!fadeEnabled_) return;
    if (!hoverFade_.advanceTo(elapsed)) getTimer(HoverFade::kTimer).stop();
    redraw();
}

void Control::enterText(Point point) {
    Parameter* parameter = getParameter();
    if (!editor_ || !parameter || !hasFlags({Editable, TextEntry})) return;

    Rect area = kEditBoxSize;
    area.centerOn(getAbsoluteOrigin() + point);
    std::string text = parameter->getText();
    if (PopupEditBox(editor_, getOwner()).show(area, label_, text, parameter->getUnit()))
        applyTypedText(*parameter, text);
}

void Control::buildContextMenu(PopupMenu& menu, Point point) {
    if (const auto midi = MidiLearnMenu::of(*this)) midi->addTo(menu);
    if (parent_) parent_->buildContextMenu(menu, point + getBounds().getTopLeft());
}

void Control::releaseAfterMenu(const WindowMessage& press) {
    if (!editor_) return;
    const WindowCode code = press.buttons == MouseButton::Right ? WindowCode::RightUp : WindowCode::LeftUp;
    editor_->receive(WindowMessage(this, code, editor_, getAbsoluteOrigin() + press.point));
}

}  // namespace velk
