#pragma once

#include "core/Win32Types.h"

namespace velk {

class Window;

/// Makes a window's procedure receive a timer message every period, for as long as this object lives. Of a window
/// that has no handle, nothing. [the window's thread]
class WindowTimer {
public:
    static constexpr unsigned kIdentifier = 275;

    WindowTimer(const Window& window, int periodMs);
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;
    ~WindowTimer();

private:
    HWND window_;
};

}  // namespace velk
