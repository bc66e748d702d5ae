#include "host/MessagePump.h"

#include <windows.h>

namespace host {
namespace {

bool isMouseInput(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE;
}

/// Delivers what is waiting and returns the window whose timer ticked, if one did. The first tick ends the round: a
/// timer whose work outlasts its period would never let the queue run empty.
HWND pumpRound() {
    for (MSG message{}; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        if (!isMouseInput(message.message)) DispatchMessageW(&message);
        if (message.message == WM_TIMER) return message.hwnd;
    }
    return nullptr;
}

bool repeatUntil(const std::function<bool()>& step, std::chrono::milliseconds limit) {
    constexpr DWORD kPollMilliseconds = 5;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!step()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMilliseconds, QS_ALLINPUT);
    }
    return true;
}

}  // namespace

void pumpMessages() {
    pumpRound();
}

void pumpFor(std::chrono::milliseconds time) {
    (void)pumpUntil([] { return false; }, time);
}

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto step = [&] {
        pumpRound();
        return condition();
    };
    return repeatUntil(step, limit);
}

bool pumpUntilTick(HWND window) {
    return repeatUntil([window] { return pumpRound() == window; }, kPatience);
}

}  // namespace host
