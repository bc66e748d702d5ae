/*
 * Decides which control gets each mouse, key, menu and drop event of the editor, and brackets
 * value changes with the editor's beginEdit and endEdit. Moves choose the control under the
 * pointer; a press captures it, and until the release all moves go to it as drags. Events that may
 * change a value pass through offerEdit, which notes the control at work so that announceEdit can
 * open a gesture for it. At most one gesture is open at a time, and dropping the capture closes
 * it. A control that goes away has to be passed to forget, since the router keeps plain pointers.
 */
#include "gui/editor/InputRouter.h"

#include "controls/Control.h"
#include "controls/panels/ControlHelp.h"
#include "controls/panels/ControlInfo.h"
#include "core/ScopedValue.h"
#include "core/System.h"
#include "core/bus/ControlMessage.h"
#include "gui/Editor.h"
#include "gui/PopupMenu.h"
#include "gui/Window.h"
#include "plugin/Plugin.h"

#include <utility>

namespace velk {
namespace {

Point toLocal(const Control& control, Point point) {
    return point - control.getAbsoluteOrigin();
}

// Works on a copy, so the caller can offer the same message elsewhere with its point unchanged.
// For a control at (40, 30), the point (45, 32) becomes (5, 2).
WindowMessage toLocal(const Control& control, WindowMessage message) {
    message.point = toLocal(control, message.point);
    return message;
}

bool sendLocal(Control* control, const WindowMessage& message) {
    return control && control->receive(toLocal(*control, message));
}

Control* findTarget(Control& root, Point point) {
    return root.findTargetAt(toLocal(root, point));
}

}  // namespace

bool InputRouter::route(const WindowMessage& message) {
    switch (message.getCode()) {
    case WindowCode::LeftDown:
    case WindowCode::LeftDoubleClick:
    case WindowCode::RightDown:
    case WindowCode::RightDoubleClick: return onPress(message);
    case WindowCode::LeftUp:
    case WindowCode::RightUp: return onRelease(message);
    case WindowCode::PointerMoved: return onMove(message.point);
    case WindowCode::FocusGained: hasFocus_ = true; return false;
    case WindowCode::FocusLost: return onFocusLost(message.point);
    case WindowCode::Scroll:
    case WindowCode::Wheel: return onWheel(message);
    case WindowCode::MeasureMenuItem:
    // A control that runs a menu during a press is already captured, so it is the one asked to
    // measure and draw the items.
    case WindowCode::DrawMenuItem: return capturedControl_ && capturedControl_->receive(message);
    case WindowCode::DragEntered: return true;
    case WindowCode::DragOver: return onDragOver(message);
    case WindowCode::DragLeft: onDragLeft(); return false;
    case WindowCode::FileDropped:
    case WindowCode::TextDropped: return onDrop(message);
    default: return sendLocal(pointerControl_, message);
    }
}

bool InputRouter::keyDown(const KeyEvent& key) {
    return pointerControl_ && offerEdit(*pointerControl_, WindowMessage(&editor_, WindowCode::KeyDown, &editor_, key));
}

void InputRouter::setHoverControl(Control* control) {
    if (control == hoverControl_) return;
    const ControlMessage collapse(&editor_, ControlCode::Collapse);
    if (std::exchange(hoverControl_, control) && expandedControl_) expandedControl_->receive(collapse);

    // The search begins with the control itself, and only the nearest one with a thumbnail
    // expands.
    for (Control* ancestor = control; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->hasThumbnail()) continue;
        ancestor->receive(ControlMessage(&editor_, ControlCode::Expand));
        expandedControl_ = ancestor;
        return;
    }
    if (Control* previous = std::exchange(expandedControl_, control)) previous->receive(collapse);
}

void InputRouter::announceEdit() {
    // Has an effect only while offerEdit is handing an event to a control. A gesture that is
    // already open simply goes on.
    if (handlingControl_ && !editedControl_) beginGesture(*handlingControl_);
}

void InputRouter::endLostCapture() {
    // While a control handles an event, the mouse may be with its own menu or box.
    if (capturedControl_ && !handlingControl_ && !editor_.getWindow()->hasCapture()) abandonCapture();
}

void InputRouter::reset() {
    // Comes before the buttons are cleared, because they decide which release the captured control
    // gets.
    abandonCapture();
    onFocusLost(pointerPosition_);
    buttons_ = {};
    mouseDownPosition_ = {};
}

void InputRouter::forget(const Control* control) {
    // endEdit is given the control, so forget must be called while the control still exists. The
    // other references are cleared without a message.
    if (editedControl_ == control) endGesture();
    for (Control** reference :
         {&pointerControl_, &capturedControl_, &handlingControl_, &hoverControl_, &expandedControl_})
        if (*reference == control) *reference = nullptr;
}

bool InputRouter::onPress(const WindowMessage& press) {
    // A control may still hold the mouse: by the other button, or because its release went to another window.
    abandonCapture();
    // Set only after the old capture has ended, which still needed the earlier buttons.
    buttons_ = press.buttons;
    // Nothing is captured at this point, so the move finds the control under the press before it
    // is offered.
    onMove(press.point);
    if (offerPress(press)) return true;
    if (press.buttons == MouseButton::Right) return showContextMenu(press.point);

    // The second of two quick clicks comes as a double click. To a button it is a click like the first.
    const bool isSecondClick =
        press.is(WindowCode::LeftDoubleClick) && pointerControl_ && !pointerControl_->hasFlags(ControlFlag::TextEntry);
    // Reached only when the double click itself was refused. Text entries are left out and see no
    // extra press.
    return isSecondClick && offerPress(WindowMessage(press.sender, WindowCode::LeftDown, &editor_, press.point));
}

bool InputRouter::onRelease(const WindowMessage& release) {
    buttons_.clear(release.buttons);
    if (ControlHelp* help = editor_.getHelpControl()) help->scheduleHide();
    Control* const control = capturedControl_;
    // The capture is still in place here, so a value that changes on release belongs to the
    // gesture that dropCapture then ends.
    if (control) offerEdit(*control, toLocal(*control, release));
    dropCapture();
    // Compares the pointer without following it, as the control may be gone by now.
    return control != nullptr;
}

bool InputRouter::onMove(Point point) {
    hasFocus_ = true;
    pointerPosition_ = point;
    if (Window* window = editor_.getWindow()) window->trackMouseLeave();
    if (!capturedControl_) return hover(point);
    drag(point);
    return true;
}

bool InputRouter::onFocusLost(Point point) {
    leavePointerControl(point);
    hasFocus_ = false;
    return false;
}

bool InputRouter::onWheel(const WindowMessage& wheel) {
    Control* const control = pointerControl_;
    if (!control) return false;
    // Without a capture, offerEdit closes this gesture again, so each turn of the wheel is an edit
    // of its own. During a drag the turn joins the gesture already open.
    if (!editedControl_) beginGesture(*control);
    return offerEdit(*control, toLocal(*control, wheel));
}

bool InputRouter::onDragOver(const WindowMessage& message) {
    return sendLocal(editor_.getRootControl(), message) || passToPlugin(message);
}

void InputRouter::onDragLeft() {
    for (Control* control : editor_.getControls()) control->receive(WindowMessage(&editor_, WindowCode::DragLeft));
}

bool InputRouter::onDrop(const WindowMessage& drop) {
    // The hover control has the final say: if it refuses the drop, neither the control at the
    // point nor the plugin is asked.
    if (hoverControl_) return hoverControl_->receive(drop);
    return sendLocal(findTarget(*editor_.getRootControl(), drop.point), drop) || passToPlugin(drop);
}

/// Whether the control under the pointer took the press.
bool InputRouter::offerPress(const WindowMessage& press) {
    Control* const control = pointerControl_;
    if (!control) return false;
    // Captured before the offer, so that a gesture announced during the press stays open after it,
    // and the control can be asked about its menu.
    capturedControl_ = control;
    mouseDownPosition_ = dragAnchor_ = press.point;
    editor_.getInfoControl().setControl(control);

    const bool accepted = offerEdit(*control, toLocal(*control, press));
    // A control that ran a menu has handed us the release already.
    if (accepted && capturedControl_ == control)
        beginGesture(*control);
    else
        dropCapture();
    return accepted;
}

void InputRouter::dropCapture() {
    endGesture();
    // The info display is cleared only if there was a capture, whereas an open gesture ends in
    // either case.
    if (std::exchange(capturedControl_, nullptr)) editor_.getInfoControl().clearControl();
}

/// Ends a capture without the user's release. The control gets one, from outside itself.
void InputRouter::abandonCapture() {
    if (!capturedControl_) return;
    const WindowCode code = buttons_ == MouseButton::Right ? WindowCode::RightUp : WindowCode::LeftUp;
    // With its origin at (40, 30) the control is sent (39, 29), which is (-1, -1) in its own
    // coordinates.
    onRelease(WindowMessage(&editor_, code, &editor_, capturedControl_->getAbsoluteOrigin() - Point(1, 1)));
}

void InputRouter::drag(Point point) {
    Control& control = *capturedControl_;
    const Point movement = point - dragAnchor_;
    // The message points to a local variable, so the movement is valid only during the call.
    WindowMessage message(&editor_, WindowCode::PointerDragged, &editor_, point, &movement);
    message.buttons = static_cast<MouseButton>(buttons_.bits());
    // Checked before the control is used again: it may have been forgotten while it handled the
    // drag. If the capture is already gone, abandonCapture does nothing.
    if (!sendLocal(&control, message) || capturedControl_ != &control) return abandonCapture();

    // Makes the next movement relative to this point: moves from 100 to 103 and on to 105 report 3
    // and then 2.
    dragAnchor_ = point;
    const Rect area = control.getAbsoluteRect();
    const bool inside = area.contains(point);
    // After the first drag mouseDownPosition_ holds the previous point, so the control is told
    // once for each crossing of its edge.
    if (inside != area.contains(mouseDownPosition_))
        notify(control, inside ? WindowCode::PointerEntered : WindowCode::PointerLeft, point);
    mouseDownPosition_ = point;
}

bool InputRouter::hover(Point point) {
    // A pointer that comes from outside still has the shape that another window gave it.
    if (!pointerControl_) System::setCursor(System::Cursor::Arrow);
    Control* const target = findTarget(*editor_.getRootControl(), point);
    if (target != pointerControl_) {
        // The new control is asked before the old one is told to leave. If it refuses, no control
        // is under the pointer, and the next move asks it again.
        const bool entered = sendLocal(target, WindowMessage(&editor_, WindowCode::PointerEntered, &editor_, point));
        leavePointerControl(point);
        if (entered) {
            pointerControl_ = target;
            editor_.broadcast(ControlMessage(&editor_, ControlCode::PointerEntered, point, target));
        } else {
            System::setCursor(System::Cursor::Arrow);
        }
    }
    if (pointerControl_) notify(*pointerControl_, WindowCode::PointerMoved, point);
    // True even for a control that refused the pointer.
    return target != nullptr;
}

void InputRouter::leavePointerControl(Point point) {
    // Cleared first, so the router no longer refers to the control when it and the others hear
    // that the pointer left.
    Control* const control = std::exchange(pointerControl_, nullptr);
    if (!control) return;
    notify(*control, WindowCode::PointerLeft, point);
    editor_.broadcast(ControlMessage(&editor_, ControlCode::PointerLeft, point, control));
}

bool InputRouter::showContextMenu(Point point) {
    PopupMenu menu;
    // Away from any control that took the pointer, the background fills the menu.
    if (Control* control = pointerControl_ ? pointerControl_ : editor_.getBackgroundControl())
        control->buildContextMenu(menu, toLocal(*control, point));
    const PopupMenu::Item* chosen = menu.track(editor_.getWindow(), point);
    buttons_.clear(MouseButton::Right);
    if (!chosen || !chosen->owner) return false;
    Control& owner = *chosen->owner;
    // The owner of the chosen item may be another control than the one that built the menu, so the
    // point is converted for it.
    return offerEdit(owner, ControlMessage(&editor_, ControlCode::MenuCommand, toLocal(owner, point), chosen->code));
}

/// Hands a control an event in which it may change its value. A gesture outlasts the event only by a capture.
bool InputRouter::offerEdit(Control& control, const Message& message) {
    bool taken = false;
    {
        // Ends with the inner block, so endEdit below runs when this control no longer counts as
        // handling an event.
        const ScopedValue handling(handlingControl_, &control);
        taken = control.receive(message);
    }
    if (!capturedControl_) endGesture();
    return taken;
}

void InputRouter::beginGesture(Control& control) {
    // A press whose handler has already announced its edit gets here a second time and must not
    // open another gesture.
    if (editedControl_ == &control) return;
    endGesture();
    editedControl_ = &control;
    editor_.beginEdit(&control, pointerPosition_);
}

void InputRouter::endGesture() {
    // The pointer is cleared before the call, so a nested endGesture finds nothing and each
    // beginEdit gets a single endEdit.
    if (Control* control = std::exchange(editedControl_, nullptr)) editor_.endEdit(control, pointerPosition_);
}

void InputRouter::notify(Control& control, WindowCode code, Point point) {
    sendLocal(&control, WindowMessage(&editor_, code, &editor_, point));
}

bool InputRouter::passToPlugin(const WindowMessage& message) const {
    // There may be no plugin, which counts as a refusal. Otherwise it gets the point as the router
    // received it, not relative to a control.
    Plugin* plugin = editor_.getPlugin();
    return plugin && plugin->receive(message);
}

}  // namespace velk
