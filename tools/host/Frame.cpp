/*
 * Opens a top-level window whose client area has the requested size, using a window class that the
 * first Frame registers for all later ones. The user's closing it leaves the handle valid until
 * the destructor destroys the window. A failed registration or creation throws from the
 * constructor.
 */
#include "host/Frame.h"

#include "core/Text.h"

#include <stdexcept>

#include <windows.h>

namespace host {
namespace {

constexpr auto kFrameClass = L"Corvane Host Frame";
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

/// Closing only hides the frame, because the editor must be closed before its parent goes.
LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CLOSE) return DefWindowProcW(window, message, wParam, lParam);
    ShowWindow(window, SW_HIDE);
    PostMessageW(window, WM_NULL, 0, 0);  // Wakes the message loop.
    return 0;
}

}  // namespace

Frame::Frame(velk::Point clientSize, std::string_view title) {
    static const ATOM frameClass = [] {
        const WNDCLASSW description{.lpfnWndProc = frameProcedure,
                                    .hInstance = GetModuleHandleW(nullptr),
                                    .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                    .lpszClassName = kFrameClass};
        return RegisterClassW(&description);
    }();

    // The outline grows outwards from the client area, so left and top turn negative: with 3
    // pixels of border, a client width of 800 spans -3 to 803, hence 806.
    RECT outline{0, 0, clientSize.x, clientSize.y};
    AdjustWindowRect(&outline, kFrameStyle, FALSE);
    handle_ = CreateWindowW(kFrameClass, velk::toWide(title).c_str(), kFrameStyle, 0, 0, outline.right - outline.left,
                            outline.bottom - outline.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (frameClass == 0 || !handle_) throw std::runtime_error("cannot open a window; is there a display?");
    // Shown without taking the focus from the window that has it.
    ShowWindow(handle_, SW_SHOWNOACTIVATE);
}

Frame::~Frame() {
    DestroyWindow(handle_);
}

}  // namespace host
