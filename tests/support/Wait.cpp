/*
 * Waits by polling on the calling thread, with a sleep between checks; pumpUntil also empties the
 * message queue before each check, so that a condition may depend on window messages.
 */
#include "support/Wait.h"

#include <windows.h>

namespace velk::test {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // One last look, since the condition may have come true after the check above.
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        Sleep(1);
    }
    return true;
}

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return waitFor(
        [&] {
            pumpMessages();
            return condition();
        },
        limit);
}

bool pumpMessages() {
    constexpr int kMaxMessages = 1000;  // A timer whose work outlasts its period never lets the queue run dry.
    bool quit = false;
    MSG message;
    for (int i = 0; i < kMaxMessages && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        // Keeps an earlier quit request while later messages are still dispatched.
        quit |= message.message == WM_QUIT;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return quit;
}

}  // namespace velk::test
