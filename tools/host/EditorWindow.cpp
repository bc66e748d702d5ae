#include "host/EditorWindow.h"

#include "core/Text.h"
#include "host/MessagePump.h"

#include <array>
#include <stdexcept>

#include <windows.h>

namespace host {
namespace {

using velk::Point;
using vst::EffectOpcode;

constexpr auto kFrameClass = L"Corvane Host Frame";
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

struct ButtonMessages {
    UINT down, up, doubleClick, heldFlag;
};

ButtonMessages messagesOf(Button button) {
    if (button == Button::Left) return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
    return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
}

/// Closing only hides the frame, because the editor must be closed before its parent goes.
LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CLOSE) return DefWindowProcW(window, message, wParam, lParam);
    ShowWindow(window, SW_HIDE);
    PostMessageW(window, WM_NULL, 0, 0);  // Wakes the message loop.
    return 0;
}

HWND createFrame(const Instance& instance) {
    vst::ERect* size = nullptr;
    instance.dispatch(EffectOpcode::EditGetRect, 0, 0, static_cast<void*>(&size));
    if (!size) throw std::runtime_error("the plug-in has no editor");

    static const ATOM frameClass = [] {
        const WNDCLASSW description{.lpfnWndProc = frameProcedure,
                                    .hInstance = GetModuleHandleW(nullptr),
                                    .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                    .lpszClassName = kFrameClass};
        return RegisterClassW(&description);
    }();

    RECT outline{size->left, size->top, size->right, size->bottom};
    AdjustWindowRect(&outline, kFrameStyle, FALSE);
    const auto title = velk::toWide(instance.getText(EffectOpcode::GetProductString));
    HWND frame = CreateWindowW(kFrameClass, title.c_str(), kFrameStyle, 0, 0, outline.right - outline.left,
                               outline.bottom - outline.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (frameClass == 0 || !frame) throw std::runtime_error("cannot open a window; is there a display?");
    return frame;
}

void holdKeys(Modifiers modifiers, unsigned buttons) {
    constexpr BYTE kDown = 0x80;

    std::array<BYTE, 256> keys{};
    if (modifiers.has(Modifier::Shift)) keys[VK_SHIFT] = keys[VK_LSHIFT] = kDown;
    if (modifiers.has(Modifier::Control)) keys[VK_CONTROL] = keys[VK_LCONTROL] = kDown;
    if (modifiers.has(Modifier::Alt)) keys[VK_MENU] = keys[VK_LMENU] = kDown;
    if (buttons & MK_LBUTTON) keys[VK_LBUTTON] = kDown;
    if (buttons & MK_RBUTTON) keys[VK_RBUTTON] = kDown;
    SetKeyboardState(keys.data());
}

}  // namespace

EditorWindow::EditorWindow(Instance& instance) : instance_(instance), frame_(createFrame(instance)) {
    ShowWindow(getFrame(), SW_SHOWNOACTIVATE);
    instance_.dispatch(EffectOpcode::EditOpen, 0, 0, getFrame());
    editor_ = GetWindow(getFrame(), GW_CHILD);
    if (!editor_) throw std::runtime_error("the plug-in's editor did not open");
    pumpMessages();
}

EditorWindow::~EditorWindow() {
    instance_.dispatch(EffectOpcode::EditClose);
    holdKeys({}, 0);
}

void EditorWindow::Destroyer::operator()(HWND window) const {
    DestroyWindow(window);
}

void EditorWindow::runUntilClosed() {
    SetForegroundWindow(getFrame());
    MSG message{};
    while (IsWindowVisible(getFrame()) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void EditorWindow::waitForTicks(int count) {
    for (int tick = 0; tick < count; ++tick)
        if (!pumpUntilTick(editor_)) throw std::runtime_error("the editor's timer does not tick");
}

void EditorWindow::sendMouse(unsigned message, Point position, Modifiers modifiers, int wheelDelta) const {
    unsigned keys = heldButtons_;
    if (modifiers.has(Modifier::Shift)) keys |= MK_SHIFT;
    if (modifiers.has(Modifier::Control)) keys |= MK_CONTROL;
    holdKeys(modifiers, heldButtons_);
    SendMessageW(editor_, message, MAKEWPARAM(keys, wheelDelta), MAKELPARAM(position.x, position.y));
}

void EditorWindow::moveTo(Point position, Modifiers modifiers) {
    sendMouse(WM_MOUSEMOVE, position, modifiers);
}

void EditorWindow::press(Point position, Modifiers modifiers, Button button) {
    moveTo(position, modifiers);
    heldButtons_ |= messagesOf(button).heldFlag;
    sendMouse(messagesOf(button).down, position, modifiers);
}

void EditorWindow::release(Point position, Modifiers modifiers, Button button) {
    heldButtons_ &= ~messagesOf(button).heldFlag;
    sendMouse(messagesOf(button).up, position, modifiers);
}

void EditorWindow::click(Point position, Modifiers modifiers, Button button) {
    press(position, modifiers, button);
    release(position, modifiers, button);
}

void EditorWindow::doubleClick(Point position, Modifiers modifiers, Button button) {
    click(position, modifiers, button);
    heldButtons_ |= messagesOf(button).heldFlag;
    sendMouse(messagesOf(button).doubleClick, position, modifiers);
    release(position, modifiers, button);
}

void EditorWindow::drag(Point from, Point to, Modifiers modifiers, Button button) {
    constexpr int kSteps = 8;

    press(from, modifiers, button);
    for (int step = 1; step <= kSteps; ++step)
        moveTo({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps}, modifiers);
    release(to, modifiers, button);
}

void EditorWindow::turnWheel(Point position, int notches, Modifiers modifiers) {
    moveTo(position, modifiers);
    POINT onScreen{position.x, position.y};
    ClientToScreen(editor_, &onScreen);
    sendMouse(WM_MOUSEWHEEL, {static_cast<int>(onScreen.x), static_cast<int>(onScreen.y)}, modifiers,
              notches * WHEEL_DELTA);
}

void EditorWindow::leave() {
    SendMessageW(editor_, WM_MOUSELEAVE, 0, 0);
}

bool EditorWindow::sendKey(const vst::VstKeyCode& key) {
    const auto send = [&](EffectOpcode opcode) {
        return instance_.dispatch(opcode, key.character, key.virtualKey, nullptr, key.modifiers) != 0;
    };
    const bool used = send(EffectOpcode::EditKeyDown);
    send(EffectOpcode::EditKeyUp);
    return used;
}

void EditorWindow::type(std::string_view text) {
    holdKeys({}, 0);
    for (const wchar_t character : velk::toWide(text)) {
        const WPARAM key = LOBYTE(VkKeyScanW(character));
        // The focus is asked for anew each time: Enter may close the window that had it.
        SendMessageW(GetFocus(), WM_KEYDOWN, key, 0);
        SendMessageW(GetFocus(), WM_CHAR, character, 0);
        SendMessageW(GetFocus(), WM_KEYUP, key, 0);
    }
}

}  // namespace host
