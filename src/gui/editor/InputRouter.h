#pragma once

#include "core/Flags.h"
#include "core/bus/WindowMessage.h"

namespace velk {

class Control;
class Editor;

/// Decides which control gets each event of the editor's window, and keeps track of hover, capture and the gesture
/// that the host was told of. [editor thread]
class InputRouter {
public:
    explicit InputRouter(Editor& editor) : editor_(editor) {}

    /// Takes a message in window coordinates. The editor must have a root control.
    bool route(const WindowMessage& message);
    bool keyDown(const KeyEvent& key);
    void setHoverControl(Control* control);
    /// Begins the gesture of the control that is handling an event, unless one is under way.
    void announceEdit();

    /// Ends a gesture whose release will never come, because another window has taken the mouse. The editor is open.
    void endLostCapture();
    /// Ends whatever the pointer was doing, as the window goes away.
    void reset();
    /// Drops every reference to a control that leaves the editor.
    void forget(const Control* control);

    [[nodiscard]] Control* getPointerControl() const { return pointerControl_; }
    [[nodiscard]] Control* getCapturedControl() const { return capturedControl_; }
    [[nodiscard]] Control* getHoverControl() const { return hoverControl_; }
    [[nodiscard]] bool isDragging() const { return capturedControl_ && !buttons_.isEmpty(); }
    [[nodiscard]] bool hasFocus() const { return hasFocus_; }
    [[nodiscard]] Point getMouseDownPosition() const { return mouseDownPosition_; }
    [[nodiscard]] Flags<MouseButton> getMouseButtons() const { return buttons_; }
    void setMouseButtons(Flags<MouseButton> mask, bool held) { buttons_.set(mask, held); }

private:
    bool onPress(const WindowMessage& press);
    bool onRelease(const WindowMessage& release);
    bool onMove(Point point);
    bool onFocusLost(Point point);
    bool onWheel(const WindowMessage& wheel);
    bool onDragOver(const WindowMessage& message);
    bool onDrop(const WindowMessage& drop);
    void onDragLeft();

    bool offerPress(const WindowMessage& press);
    void dropCapture();
    void abandonCapture();
    void drag(Point point);
    bool hover(Point point);
    void leavePointerControl(Point point);
    bool showContextMenu(Point point);

    bool offerEdit(Control& control, const Message& message);
    void beginGesture(Control& control);
    void endGesture();

    void notify(Control& control, WindowCode code, Point point);
    [[nodiscard]] bool passToPlugin(const WindowMessage& message) const;

    Editor& editor_;
    Control* pointerControl_ = nullptr;
    Control* capturedControl_ = nullptr;
    Control* handlingControl_ = nullptr;  ///< Is inside an event that may edit its value.
    Control* editedControl_ = nullptr;    ///< Its begin-edit is out, its end-edit still owed.
    Control* hoverControl_ = nullptr;
    Control* expandedControl_ = nullptr;
    Flags<MouseButton> buttons_;
    Point pointerPosition_;
    Point mouseDownPosition_;
    Point dragAnchor_;
    bool hasFocus_ = false;
};

}  // namespace velk
