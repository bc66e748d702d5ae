/*
 * Shows and hides a panel by a boolean parameter, and passes mouse messages on to the child under
 * the pointer. Parameter messages may arrive on any thread, so receive() only notes them in
 * atomics and requests an update. update() then takes the notes and does the switching, including
 * the expand and collapse of a modal panel.
 */
#include "controls/panels/ControlContainer.h"

#include "controls/base/SkinReader.h"
#include "core/bus/ControlMessage.h"
#include "core/bus/ParameterMessage.h"
#include "gui/Editor.h"

#include <cstdint>

namespace velk {
namespace {

/// A drag walks down the tree by itself. A key has no point, and the wheel's is on the screen, not in the window.
bool isForChildAtPoint(const WindowMessage& event) {
    using enum WindowCode;
    return !event.is(LeftDoubleClick, DragOver, DragLeft, KeyDown, Wheel);
}

}  // namespace

ControlContainer::ControlContainer(Editor* editor, const Rect& bounds) : Control(editor, bounds) {
    clearFlags({ControlFlag::Focusable, ControlFlag::ShowValue});
}

std::unique_ptr<Control> ControlContainer::clone() const {
    return std::make_unique<ControlContainer>(*this);
}

bool ControlContainer::read(const Dictionary& entry) {
    SkinReader(entry).read("invertvalue", invertValue_);
    return Control::read(entry);
}

bool ControlContainer::receive(const Message& message) {
    if (const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
        change && noteParameter(*change))
        return true;

    const auto* event = message.as<WindowMessage>();
    Control* target = event && isForChildAtPoint(*event) ? findTargetAt(event->point) : nullptr;
    // When the panel itself is the target the base class must handle the message, because
    // forwarding it to target->receive() would recurse without end.
    if (!target || target == this) return Control::receive(message);
    WindowMessage forwarded = *event;
    // Converts the point from the panel's coordinates to the child's. With the panel at (100, 50)
    // and the child at (110, 60) on the same scale, (30, 20) becomes (20, 10).
    forwarded.point += getAbsoluteOrigin() - target->getAbsoluteOrigin();
    return target->receive(forwarded);
}

Rect ControlContainer::getBounds() const {
    const Rect own = Control::getBounds();
    // Children are placed relative to the panel, so the union is built in local coordinates and
    // moved back by the top left corner at the end.
    Rect all = own.getExtent();
    // The children of a collapsed panel are scaled into its thumbnail, so they cannot reach beyond it.
    if (!isShrunk())
        for (const auto& child : getChildren()) all.unite(child->getBounds());
    return all + own.getTopLeft();
}

Control& ControlContainer::addChild(std::unique_ptr<Control> child) {
    Control& added = Control::addChild(std::move(child));
    invalidate();
    return added;
}

void ControlContainer::unbindParameter(std::string_view name) {
    if (name == getParameterName()) setParameterName({});
}

void ControlContainer::update() {
    Control::update();
    // Taking the value resets the note, so several changes between two updates end in one switch
    // to the latest. Value 1 shows a normal panel; with invertValue_ set, 0 shows it and 1 hides
    // it.
    if (const int value = newValue_.exchange(kUnchanged); value != kUnchanged)
        followSwitch(value != static_cast<int>(invertValue_), changedByUser_.exchange(false));
    if (leavesModalMode_.exchange(false)) receive(ControlMessage(this, ControlCode::Collapse));
}

/// [any thread] Whether the message was for the panel itself.
bool ControlContainer::noteParameter(const ParameterMessage& message) {
    if (isFromOwnParameter(message)) {
        // Set before the value is published, so that the update that finds the value finds this
        // flag too.
        if (message.source == Source::Editor) changedByUser_ = true;
        // The cast keeps the value within 0 to 255, so it can't be mistaken for kUnchanged, which
        // is -1.
        newValue_.store(static_cast<std::uint8_t>(message.data.asInt()), std::memory_order_release);
    } else if (message.name == "LeaveModalMode") {
        leavesModalMode_ = true;
    } else {
        return false;
    }
    requestUpdate();
    return true;
}

void ControlContainer::followSwitch(bool shown, bool byUser) {
    setVisible(shown);
    // A change from elsewhere than the editor only alters the visibility. It neither expands a
    // modal panel nor takes the hover.
    if (!byUser || !hasFlags(ControlFlag::Modal)) return;
    receive(ControlMessage(this, shown ? ControlCode::Expand : ControlCode::Collapse));
    if (shown)
        getEditor()->setHoverControl(this);
    else if (getEditor()->getHoverControl() == this)
        getEditor()->setHoverControl(nullptr);
}

}  // namespace velk
