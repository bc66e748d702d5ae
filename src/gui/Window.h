#pragma once

#include "core/Rect.h"
#include "core/Win32Types.h"

#include <atomic>
#include <memory>

namespace velk {

class Editor;
class WindowClass;

/// The editor's child window inside the host's frame. It turns the system's input into window messages for the editor
/// and draws nothing itself: a paint request only marks the area dirty. [editor thread]
class Window {
public:
    Window();
    Window(HWND parent, const Rect& rect, Editor* editor);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Answers whether the window exists. A failure is logged and leaves an object without a window.
    bool create(HWND parent, const Rect& rect, Editor* editor);
    /// Also ends the window's popup menu. The editor hears nothing more.
    void destroy();
    [[nodiscard]] bool belongsToAnotherThread() const;  ///< [any thread]
    /// [any thread] Has the window's own thread close the editor.
    void requestClose() const;

    [[nodiscard]] HWND getHandle() const { return handle_; }
    [[nodiscard]] HDC getDC() const { return dc_; }
    /// The rectangle it was created with, in the parent's coordinates.
    [[nodiscard]] const Rect& getRect() const { return rect_; }
    [[nodiscard]] Rect getClientScreenRect() const;

    /// Takes the rectangle's width and height.
    void setSize(const Rect& rect);
    void setAlpha(float opacity);
    void setEnabled(bool enabled);
    /// Whether the keyboard focus is on this window or on the host's frame.
    [[nodiscard]] bool hasFocus() const;
    /// Whether the window holds the mouse, as it does from a press until the release.
    [[nodiscard]] bool hasCapture() const;
    /// Names the editor that gets the window's messages; null for none.
    void setUserData(Editor* editor);
    /// Asks for one notice when the pointer leaves.
    void trackMouseLeave();

private:
    std::unique_ptr<WindowClass> class_;
    HWND parent_ = nullptr;
    std::atomic<HWND> handle_ = nullptr;
    HDC dc_ = nullptr;
    Rect rect_;
};

}  // namespace velk
