/*
 * Carries an event of the editor's window, with room for a position, a key, an area or a drop. The
 * constructor picked by the arguments fills what suits the event, and the other fields keep their
 * defaults. A receiver therefore goes by the code to know which of them count.
 */
#pragma once

#include "core/Point.h"
#include "core/Rect.h"
#include "core/bus/Message.h"

#include <string>
#include <utility>

namespace velk {

class Editor;

/// A key as the host reports it.
struct KeyEvent {
    int character = 0;
    int virtualKey = 0;
    int modifiers = 0;
};

/// A dropped file and the stretch of it that the drag names.
struct DropRegion {
    std::string name;  ///< The file's path.
    int start = 0;
    int length = 0;
};

enum class MouseButton { None = 0, Left = 1, Right = 4 };

// Relies on the numbering of WindowCode, where the three codes of a button are adjacent: 3001 lies
// within 3000 to 3002 and gives Left, while PointerDragged, 3009, gives None.
constexpr MouseButton buttonOf(WindowCode code) {
    if (code >= WindowCode::LeftDown && code <= WindowCode::LeftUp) return MouseButton::Left;
    if (code >= WindowCode::RightDown && code <= WindowCode::RightUp) return MouseButton::Right;
    return MouseButton::None;
}

/// An event of the editor's window: mouse, keys, drops and drawing.
struct WindowMessage final : MessageOf<WindowMessage, WindowCode> {
    WindowMessage(Radio* from, Code event, Editor* editor = nullptr) : MessageOf(from, event, {}), target(editor) {}
    WindowMessage(Radio* from, Code event, Editor* editor, Point at, DataWord payload = {})
        : MessageOf(from, event, payload), target(editor), point(at) {}
    WindowMessage(Radio* from, Code event, Editor* editor, KeyEvent pressed, DataWord payload = {})
        : MessageOf(from, event, payload), target(editor), key(pressed) {}
    WindowMessage(Radio* from, Code event, Editor* editor, const Rect& area, DataWord payload = {})
        : MessageOf(from, event, payload), target(editor), rect(area) {}
    WindowMessage(Radio* from, Code event, Point at, DropRegion region)
        : MessageOf(from, event, {}), point(at), dropRegion(std::move(region)) {}
    WindowMessage(Radio* from, Code event, Point at, DataWord payload = {})
        : MessageOf(from, event, payload), point(at) {}
    // The payload has no default here, since a call with only a sender and a code would then match
    // the first constructor equally well.
    WindowMessage(Radio* from, Code event, DataWord payload) : MessageOf(from, event, payload) {}

    Editor* target = nullptr;
    KeyEvent key;
    Point point;
    Rect rect;
    DropRegion dropRegion;
    // The base is built before this runs, so getCode() already answers this message's code.
    MouseButton buttons = buttonOf(getCode());
};

}  // namespace velk
