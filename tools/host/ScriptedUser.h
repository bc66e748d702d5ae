#pragma once

#include "core/Flags.h"
#include "core/Point.h"
#include "core/Win32Types.h"

#include <string_view>

namespace host {

enum class Modifier { Shift = 1, Control = 2, Alt = 4 };
using Modifiers = velk::Flags<Modifier>;

enum class Button { Left, Right };

/// Works the mouse and the keyboard over a window of the calling thread.
///
/// Positions are in the window's own pixels. Mouse input is delivered as the system's messages before a call returns,
/// with the modifiers held in the thread's keyboard state.
class ScriptedUser {
public:
    ScriptedUser() = default;
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;
    ~ScriptedUser() { hold({}); }

    [[nodiscard]] HWND getWindow() const { return window_; }
    void setWindow(HWND window) { window_ = window; }

    void moveTo(velk::Point position, Modifiers modifiers = {});
    void press(velk::Point position, Modifiers modifiers = {}, Button button = Button::Left);
    void release(velk::Point position, Modifiers modifiers = {}, Button button = Button::Left);
    /// A click that opens a menu or a dialog returns only when that has been answered.
    void click(velk::Point position, Modifiers modifiers = {}, Button button = Button::Left);
    void doubleClick(velk::Point position, Modifiers modifiers = {}, Button button = Button::Left);
    void drag(velk::Point from, velk::Point to, Modifiers modifiers = {}, Button button = Button::Left);
    /// Positive notches turn away from the user.
    void turnWheel(velk::Point position, int notches, Modifiers modifiers = {});
    void leave();

    /// Keeps these keys down until the next input.
    void hold(Modifiers modifiers) const;
    /// Queues the characters for a window, such as an edit box. Enter is '\r' and Escape '\x1b'.
    static void type(HWND window, std::string_view text);

private:
    void sendMouse(unsigned message, velk::Point position, Modifiers modifiers, int wheelDelta = 0) const;

    HWND window_ = nullptr;
    unsigned heldButtons_ = 0;  ///< As in a mouse message's key state.
};

}  // namespace host
