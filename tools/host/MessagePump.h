#pragma once

#include "core/Win32Types.h"

#include <chrono>
#include <functional>

namespace host {

/// Generous, because a busy machine must not fail a test.
inline constexpr std::chrono::seconds kPatience{60};

// These run the calling thread's message loop for a script. They drop the input of the real mouse, which would
// otherwise disturb the script wherever it happens to lie.

/// Delivers what is waiting.
void pumpMessages();
void pumpFor(std::chrono::milliseconds time);
/// False when the condition did not come true within the limit.
[[nodiscard]] bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);
/// False when no timer of that window ticked in time.
[[nodiscard]] bool pumpUntilTick(HWND window);

}  // namespace host
