#pragma once

#include <chrono>
#include <functional>

namespace velk::test {

/// Generous, because the machine may be busy; a test that passes never waits that long.
inline constexpr std::chrono::milliseconds kPatience{30'000};

/// Polls until the condition holds, and answers whether it did in time.
[[nodiscard]] bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);
/// The same, dispatching the thread's window messages meanwhile.
[[nodiscard]] bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);
/// Dispatches the window messages that are waiting. Answers whether a quit request was among them.
bool pumpMessages();

}  // namespace velk::test
