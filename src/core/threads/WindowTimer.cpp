#include "core/threads/WindowTimer.h"

#include "gui/Window.h"

#include <windows.h>

namespace velk {

WindowTimer::WindowTimer(const Window& window, int periodMs) : window_(window.getHandle()) {
    // Without a window the system would make a timer of the thread, which this identifier could never kill.
    if (window_) SetTimer(window_, kIdentifier, static_cast<UINT>(periodMs), nullptr);
}

WindowTimer::~WindowTimer() {
    if (window_) KillTimer(window_, kIdentifier);
}

}  // namespace velk
