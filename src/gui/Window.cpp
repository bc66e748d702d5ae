#include "gui/Window.h"

#include "core/Guarded.h"
#include "core/Lifeline.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "core/System.h"
#include "core/Text.h"
#include "gui/Color.h"
#include "gui/Editor.h"
#include "gui/WindowClass.h"
#include "plugin/PluginInfo.h"

#include <windows.h>

#include <shellapi.h>
#include <windowsx.h>

#include <optional>
#include <utility>

namespace velk {
namespace {

constexpr int kWindowExtraBytes = 30;
constexpr auto kDyingMark = L"velk.dying";

/// Window handles have 32 significant bits in every process.
unsigned toNumber(HWND window) {
    return HandleToUlong(window);
}

Rect toRect(const RECT& rect) {
    return Rect::fromEdges(rect.left, rect.top, rect.right, rect.bottom);
}

void attachEditor(HWND window, Editor* editor) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
}

Editor* findEditor(HWND window) {
    return reinterpret_cast<Editor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

/// Ends the window's popup menu, and wakes the loop of an edit box so that it finds the editor closed.
void endModalLoops(HWND window) {
    DefWindowProcW(window, WM_CANCELMODE, 0, 0);
    PostMessageW(nullptr, WM_NULL, 0, 0);
}

/// One call of the window procedure. A step that answers nothing leaves the message to the system.
struct Call {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Editor* editor;

    using Answer = std::optional<LRESULT>;

    [[nodiscard]] Answer handle() const {
        switch (message) {
        case WM_CREATE: return onCreate();
        case WM_CLOSE: return onCloseRequest();
        case WM_DESTROY: return onDestroy();
        case WM_SETFOCUS: return deliver(WindowCode::FocusGained);
        case WM_KILLFOCUS:
        case WM_MOUSELEAVE: return deliver(WindowCode::FocusLost);
        case WM_PAINT: return onPaint();
        case WM_ERASEBKGND:
        case WM_SETCURSOR: return TRUE;
        case WM_MEASUREITEM: return deliver(WindowCode::MeasureMenuItem, {}, lParam);
        case WM_DRAWITEM: return deliver(WindowCode::DrawMenuItem, {}, lParam);
        case WM_TIMER: return onTimer();
        case WM_ACTIVATE:
        case WM_CAPTURECHANGED: return 0;
        case WM_MOUSEMOVE: return deliver(WindowCode::PointerMoved, getPoint());
        case WM_LBUTTONDOWN: return onPress(WindowCode::LeftDown);
        case WM_LBUTTONDBLCLK: return onPress(WindowCode::LeftDoubleClick);
        case WM_RBUTTONDOWN: return onPress(WindowCode::RightDown);
        case WM_RBUTTONDBLCLK: return onPress(WindowCode::RightDoubleClick);
        case WM_LBUTTONUP: return onRelease(WindowCode::LeftUp);
        case WM_RBUTTONUP: return onRelease(WindowCode::RightUp);
        case WM_MOUSEWHEEL: deliver(WindowCode::Wheel, getPoint(), GET_WHEEL_DELTA_WPARAM(wParam)); return {};
        default: return {};
        }
    }

    [[nodiscard]] Point getPoint() const { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

    Answer deliver(WindowCode code, Point point = {}, DataWord data = {}) const {
        if (!editor) return {};
        editor->receive(WindowMessage(nullptr, code, editor, point, data));
        return 0;
    }

    [[nodiscard]] Answer onCreate() const {
        attachEditor(window, static_cast<Editor*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
        DragAcceptFiles(window, TRUE);
        System::setCursor(System::Cursor::Arrow);
        return 0;
    }

    [[nodiscard]] Answer onCloseRequest() const {
        const LibraryHold library;  // The thread that asked has not waited, and may be about to free the DLL.
        if (editor) editor->close();
        return 0;
    }

    /// With an editor still attached, this is a host that destroys its frame first.
    [[nodiscard]] Answer onDestroy() const {
        SetPropW(window, kDyingMark, window);
        if (editor) editor->close();
        RemovePropW(window, kDyingMark);
        return 0;
    }

    [[nodiscard]] Answer onPaint() const {
        if (!editor) return {};
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        editor->addDirtyRect(toRect(paint.rcPaint));
        return TRUE;
    }

    [[nodiscard]] Answer onTimer() const {
        if (editor) editor->idle();
        return 0;
    }

    [[nodiscard]] Answer onPress(WindowCode code) const {
        SetFocus(window);
        if (editor) SetCapture(window);
        return deliver(code, getPoint());
    }

    [[nodiscard]] Answer onRelease(WindowCode code) const {
        if (editor) ReleaseCapture();
        return deliver(code, getPoint());
    }
};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Editor* const editor = findEditor(window);
    const Lifeline::Hold hold(editor ? editor->getLifeline() : nullptr);
    Call::Answer answer;
    runGuarded("a window message", [&] { answer = Call{window, message, wParam, lParam, editor}.handle(); });
    return answer ? *answer : DefWindowProcW(window, message, wParam, lParam);
}

std::unique_ptr<WindowClass> registerClass(HWND parent) {
    const PluginInfo& info = Mission::getPluginInfo();
    const std::wstring name = toWide(info.getVendor() + ' ' + info.getProductName());
    if (!WindowClass::isRegistered(name))
        logLine(LogLevel::Verbose, "registering window class for 0x%x", toNumber(parent));

    WNDCLASSW description{};
    description.style = CS_OWNDC | CS_DBLCLKS;
    description.lpfnWndProc = windowProcedure;
    description.cbWndExtra = kWindowExtraBytes;
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = GetSysColorBrush(COLOR_BACKGROUND);
    auto windowClass = std::make_unique<WindowClass>(name, description);
    if (!WindowClass::isRegistered(name))
        logLine(LogLevel::Error, "failed to register window class for 0x%x", toNumber(parent));
    return windowClass;
}

}  // namespace

Window::Window() = default;

Window::Window(HWND parent, const Rect& rect, Editor* editor) {
    create(parent, rect, editor);
}

Window::~Window() {
    destroy();
}

bool Window::create(HWND parent, const Rect& rect, Editor* editor) {
    destroy();
    class_ = registerClass(parent);
    parent_ = parent;
    rect_ = rect;
    const wchar_t* name = class_->getName().c_str();
    handle_ =
        CreateWindowExW(0, name, name, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left, rect.top,
                        rect.getWidth(), rect.getHeight(), parent, nullptr, WindowClass::getInstance(), editor);
    if (!handle_) {
        logLine(LogLevel::Error, "failed to create window for 0x%x", toNumber(parent));
        class_.reset();
        return false;
    }
    dc_ = GetDC(handle_);
    UpdateWindow(handle_);
    ShowWindow(handle_, SW_SHOW);
    trackMouseLeave();
    return true;
}

void Window::destroy() {
    if (handle_) {
        setUserData(nullptr);
        const HWND window = handle_.exchange(nullptr);
        endModalLoops(window);
        ReleaseDC(window, std::exchange(dc_, nullptr));
        // The system is destroying it already. Its class cannot go until that is done, and so waits for the next call.
        if (GetPropW(window, kDyingMark)) return;
        DestroyWindow(window);
    }
    class_.reset();
}

bool Window::belongsToAnotherThread() const {
    const DWORD thread = GetWindowThreadProcessId(handle_, nullptr);
    return thread != 0 && thread != GetCurrentThreadId();
}

void Window::requestClose() const {
    // Posted, not sent: the window's thread may well be waiting for the caller's.
    if (const HWND window = handle_) PostMessageW(window, WM_CLOSE, 0, 0);
}

Rect Window::getClientScreenRect() const {
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    return GetWindowInfo(handle_, &info) ? toRect(info.rcClient) : Rect();
}

void Window::setSize(const Rect& rect) {
    SetWindowPos(handle_, nullptr, 0, 0, rect.getWidth(), rect.getHeight(), SWP_NOMOVE | SWP_NOZORDER);
}

void Window::setAlpha(float opacity) {
    if (!handle_) return;
    SetWindowLongPtrW(handle_, GWL_EXSTYLE, GetWindowLongPtrW(handle_, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(handle_, 0, static_cast<BYTE>(Color::clampUnit(opacity) * 255.0f), LWA_ALPHA);
}

void Window::setEnabled(bool enabled) {
    EnableWindow(handle_, enabled);
}

bool Window::hasCapture() const {
    return GetCapture() == handle_;
}

bool Window::hasFocus() const {
    const HWND focus = GetFocus();
    return focus && (focus == handle_ || focus == parent_);
}

void Window::setUserData(Editor* editor) {
    attachEditor(handle_, editor);
}

void Window::trackMouseLeave() {
    TRACKMOUSEEVENT request{sizeof request, TME_LEAVE, handle_, 0};
    TrackMouseEvent(&request);
}

}  // namespace velk
