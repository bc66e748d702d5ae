#include "core/threads/WindowTimer.h"

#include "gui/Window.h"

#include <windows.h>

namespace velk {

WindowTimer::WindowTimer(const Window& window, int periodMs) : window_(window.getHandle()) {
    SetTimer(window_, kIdentifier, static_cast<UINT>(periodMs), nullptr);
}

WindowTimer::~WindowTimer() {
    KillTimer(window_, kIdentifier);
}

}  // namespace velk
