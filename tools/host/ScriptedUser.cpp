/*
 * Plays a user's mouse and keyboard by sending window messages, without touching the real pointer.
 * The gestures are built from moveTo(), press() and release(), which pass through sendMouse(). The
 * buttons held down are remembered between calls, so that moves during a drag carry them; each
 * press therefore needs its release.
 */
#include "host/ScriptedUser.h"

#include "core/Text.h"

#include <array>

#include <windows.h>

namespace host {
namespace {

using velk::Point;

struct ButtonMessages {
    UINT down, up, doubleClick, heldFlag;
};

ButtonMessages messagesOf(Button button) {
    if (button == Button::Left) return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
    return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
}

}  // namespace

// Replaces the calling thread's whole key table, so keys held for an earlier message are let go. A
// window sees it through GetKeyState() when it runs on this thread. Alt has no flag in a mouse
// message and shows only here.
void ScriptedUser::hold(Modifiers modifiers) const {
    constexpr BYTE kDown = 0x80;

    std::array<BYTE, 256> keys{};
    if (modifiers.has(Modifier::Shift)) keys[VK_SHIFT] = keys[VK_LSHIFT] = kDown;
    if (modifiers.has(Modifier::Control)) keys[VK_CONTROL] = keys[VK_LCONTROL] = kDown;
    if (modifiers.has(Modifier::Alt)) keys[VK_MENU] = keys[VK_LMENU] = kDown;
    if (heldButtons_ & MK_LBUTTON) keys[VK_LBUTTON] = kDown;
    if (heldButtons_ & MK_RBUTTON) keys[VK_RBUTTON] = kDown;
    SetKeyboardState(keys.data());
}

void ScriptedUser::sendMouse(unsigned message, Point position, Modifiers modifiers, int wheelDelta) const {
    unsigned keys = heldButtons_;
    if (modifiers.has(Modifier::Shift)) keys |= MK_SHIFT;
    if (modifiers.has(Modifier::Control)) keys |= MK_CONTROL;
    hold(modifiers);
    // Returns once the window has handled the message, which keeps the steps of a gesture in
    // order.
    SendMessageW(window_, message, MAKEWPARAM(keys, wheelDelta), MAKELPARAM(position.x, position.y));
}

void ScriptedUser::moveTo(Point position, Modifiers modifiers) {
    sendMouse(WM_MOUSEMOVE, position, modifiers);
}

void ScriptedUser::press(Point position, Modifiers modifiers, Button button) {
    moveTo(position, modifiers);
    // Set before the message goes out, as Windows counts the button itself among those held in a
    // down message; release() clears it first for the same reason.
    heldButtons_ |= messagesOf(button).heldFlag;
    sendMouse(messagesOf(button).down, position, modifiers);
}

void ScriptedUser::release(Point position, Modifiers modifiers, Button button) {
    heldButtons_ &= ~messagesOf(button).heldFlag;
    sendMouse(messagesOf(button).up, position, modifiers);
}

void ScriptedUser::click(Point position, Modifiers modifiers, Button button) {
    press(position, modifiers, button);
    release(position, modifiers, button);
}

void ScriptedUser::doubleClick(Point position, Modifiers modifiers, Button button) {
    click(position, modifiers, button);
    // Windows reports the second press as a double click in place of a down message, so press() is
    // not used for it.
    heldButtons_ |= messagesOf(button).heldFlag;
    sendMouse(messagesOf(button).doubleClick, position, modifiers);
    release(position, modifiers, button);
}

void ScriptedUser::drag(Point from, Point to, Modifiers modifiers, Button button) {
    constexpr int kSteps = 8;

    press(from, modifiers, button);
    // Multiplying before dividing makes the last step land exactly on the end: from 10 to 30 the
    // first move goes to 12, the eighth to 30.
    for (int step = 1; step <= kSteps; ++step)
        moveTo({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps}, modifiers);
    release(to, modifiers, button);
}

void ScriptedUser::turnWheel(Point position, int notches, Modifiers modifiers) {
    moveTo(position, modifiers);
    // The wheel message carries screen coordinates, unlike the other mouse messages, which use the
    // client area's.
    POINT onScreen{position.x, position.y};
    ClientToScreen(window_, &onScreen);
    sendMouse(WM_MOUSEWHEEL, {static_cast<int>(onScreen.x), static_cast<int>(onScreen.y)}, modifiers,
              notches * WHEEL_DELTA);
}

void ScriptedUser::leave() {
    SendMessageW(window_, WM_MOUSELEAVE, 0, 0);
}

void ScriptedUser::type(HWND window, std::string_view text) {
    // Posted, not sent, so the characters arrive only when the window's thread next pumps its
    // messages. A character outside the basic plane goes as two UTF-16 units.
    for (const wchar_t character : velk::toWide(text)) PostMessageW(window, WM_CHAR, character, 0);
}

}  // namespace host
